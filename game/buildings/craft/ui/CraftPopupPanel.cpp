/*
 * Fills the idle panel of the craft popup: price rows, batch slider, result, craft button and an
 * optional advert button. ShowIdle subscribes to the slider and to the stock of each known price
 * consumable. A change in either writes the craft amount into the flow and redraws the panels from
 * it, so the flow is the one place that holds the amount. Clear ends these subscriptions and has
 * to run before the panel or the flow goes away, as the handlers keep bare pointers to both.
 */
#include "game/buildings/craft/ui/CraftPopupPanel.h"

#include <algorithm>
#include <cmath>

#include <limits>

#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsConsumablesConfig.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// A null transform or one that is not a RectTransform is skipped, since the cast then gives null.
void RebuildCraftLayout(Engine::Transform* transform) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}
} // namespace

const Engine::FieldList<CraftPopupPanel>& CraftPopupPanel::Fields() {
    using P = CraftPopupPanel;
    // The last entry's text has no leading underscore, unlike its member; the list records the
    // text, so the two are not interchangeable.
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("CraftPopupPanel")
                                                   .Field("_consumablePanelsRoot", &P::_consumablePanelsRoot)
                                                   .Field("_titleTextContainer", &P::_titleTextContainer)
                                                   .Field("_titleLabel", &P::_titleLabel)
                                                   .Field("_titleImageContainer", &P::_titleImageContainer)
                                                   .Field("_titleImageText", &P::_titleImageText)
                                                   .Field("_titleImage", &P::_titleImage)
                                                   .Field("_resultPanel", &P::_resultPanel)
                                                   .Field("_amountSliderObj", &P::_amountSliderObj)
                                                   .Field("_amountSlider", &P::_amountSlider)
                                                   .Field("_craftButtonEnabled", &P::_craftButtonEnabled)
                                                   .Field("_craftButtonDisabled", &P::_craftButtonDisabled)
                                                   .Field("_consumablesRewardedAdButton", &P::_consumablesRewardedAdButton)
                                                   .Field("CraftButtonsText", &P::_craftButtonsText);
    return fields;
}

// The panels already found, the services and the idle subscriptions are not taken over, so the
// copy does not work on the source's price rows.
CraftPopupPanel::CraftPopupPanel(const CraftPopupPanel& other)
    : Engine::Component(other), _consumablePanelsRoot(other._consumablePanelsRoot),
      _titleTextContainer(other._titleTextContainer), _titleLabel(other._titleLabel),
      _titleImageContainer(other._titleImageContainer), _titleImageText(other._titleImageText),
      _titleImage(other._titleImage), _resultPanel(other._resultPanel), _amountSliderObj(other._amountSliderObj),
      _amountSlider(other._amountSlider), _craftButtonEnabled(other._craftButtonEnabled),
      _craftButtonDisabled(other._craftButtonDisabled), _consumablesRewardedAdButton(other._consumablesRewardedAdButton),
      _craftButtonsText(other._craftButtonsText) {}

void CraftPopupPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    // Each pointer taken over by the constructor is remapped here; one left out would keep
    // pointing into the source panel.
    _consumablePanelsRoot = map.MapAs(_consumablePanelsRoot);
    _titleTextContainer = map.MapAs(_titleTextContainer);
    _titleLabel = map.MapAs(_titleLabel);
    _titleImageContainer = map.MapAs(_titleImageContainer);
    _titleImageText = map.MapAs(_titleImageText);
    _titleImage = map.MapAs(_titleImage);
    _resultPanel = map.MapAs(_resultPanel);
    _amountSliderObj = map.MapAs(_amountSliderObj);
    _amountSlider = map.MapAs(_amountSlider);
    _craftButtonEnabled = map.MapAs(_craftButtonEnabled);
    _craftButtonDisabled = map.MapAs(_craftButtonDisabled);
    _consumablesRewardedAdButton = map.MapAs(_consumablesRewardedAdButton);
}

const std::vector<Ui::ConsumablesAmountPanel*>& CraftPopupPanel::ConsumablePanels() {
    // The search runs once. The flag is set only when there is a root, so without one the list
    // stays empty, and panels added after the search are not seen. The order found decides which
    // price row a panel shows.
    if (!_panelsFound && _consumablePanelsRoot) {
        _consumablePanelsRoot->GetGameObject()->GetComponentsInChildren(_consumablePanels, true);
        _panelsFound = true;
    }
    return _consumablePanels;
}

void CraftPopupPanel::Init() {
    for (auto& field : _craftButtonsText)
        field.SetLocalizedText();
    // Hidden until ShowAdvertButton finds something to offer.
    if (_consumablesRewardedAdButton)
        _consumablesRewardedAdButton->SetActive(false);
}

void CraftPopupPanel::Clear() {
    if (_consumablesRewardedAdButton)
        _consumablesRewardedAdButton->Clear();
    if (_showIdleDisposable)
        _showIdleDisposable->Dispose();
    _showIdleDisposable.reset();
}

void CraftPopupPanel::ShowIdle(CraftBuildingFlow& flow) {
    // Looked up from the first flow shown and kept for later calls. ConsumablesData may be
    // missing; only the advert button needs it.
    if (!_consumablesService) {
        _consumablesService = flow.Resolve<Consumables::ConsumablesService>();
        _consumablesData = flow.TryResolve<Consumables::ConsumablesData>();
    }
    // Needs the services found above, so it cannot move ahead of them.
    ShowAdvertButton(flow);

    // A repeated ShowIdle replaces the old handlers, which may belong to another flow, so they do
    // not pile up.
    if (_showIdleDisposable)
        _showIdleDisposable->Dispose();
    _showIdleDisposable = std::make_shared<Engine::CompositeDisposable>();
    CraftBuildingFlow* owner = &flow;
    // Outside Idle the amount belongs to a running or finished batch. Without this check a change
    // of the slider or of the stock could alter it.
    auto idle = [owner] { return owner->GetState() == CraftBuildingStates::Idle; };
    _showIdleDisposable->Add(OnAmountSliderClickAsObservable().Subscribe([this, owner, idle](const float& value) {
        if (!idle())
            return;
        // The cast drops the fraction: 3.7 becomes 3.
        owner->SetCraftAmount(static_cast<int>(value));
        UpdateConsumablePanels(*owner);
    }));
    for (const auto& row : flow.Config().CraftPrice) {
        const auto* data = _consumablesService->Data().GetData(row.Name);
        // A price name that the consumables data does not know has no stock to follow.
        if (!data)
            continue;
        // The property replays its amount: the panel fills at once.
        _showIdleDisposable->Add(_consumablesService->GetAmountProp(*data->Id()).Subscribe([this, owner, idle](const int&) {
            if (!idle())
                return;
            // The order matters: the new stock first sets the slider's range, then the slider's
            // value is read back as the amount, and only then are the panels drawn with it.
            UpdateCraftAmountSlider(*owner);
            if (_amountSlider)
                owner->SetCraftAmount(static_cast<int>(_amountSlider->Value()));
            UpdateConsumablePanels(*owner);
        }));
    }
    // Without price rows nothing above fills the panel.
    if (flow.Config().CraftPrice.empty()) {
        // An empty price sets no limit, and this single pass is enough because no stock can change
        // the result.
        UpdateCraftAmountSlider(flow);
        UpdateConsumablePanels(flow);
    }
}

void CraftPopupPanel::ShowAdvertButton(CraftBuildingFlow& flow) {
    if (!_consumablesRewardedAdButton)
        return;
    Services::Ads::RewardedAdsConsumablesConfig record;
    auto configs = flow.Resolve<Core::IConfigsService>();
    auto ads = flow.TryResolve<Services::Ads::RewardedAdsService>();
    const bool hasRecord = configs->TryGet(flow.ConfigId(), record);
    // Without rows (or without the services an advert needs) the button stays hidden.
    if (!hasRecord || record.RewardedAdConsumables().empty() || !ads || !_consumablesData) {
        // Hidden explicitly, as an earlier call may have left the button visible.
        _consumablesRewardedAdButton->SetActive(false);
        return;
    }
    // The button is set up and run before it becomes visible, so the player never sees it without
    // an offer.
    _consumablesRewardedAdButton->Init(record.RewardedAdConsumables(), _consumablesData, _consumablesService, ads,
                                       *flow.Id(), Services::Ads::RewardedAdsLocation::GiveConsumablesCraft);
    _consumablesRewardedAdButton->Run();
    _consumablesRewardedAdButton->SetActive(true);
}

int CraftPopupPanel::GetResultAmount(const Consumables::RewardAmountConfig& row) const {
    // A row that costs nothing sets no limit; leaving here also avoids dividing by zero.
    if (row.Amount <= 0 || !_consumablesService)
        return std::numeric_limits<int>::max();
    int owned = 0;
    if (const auto* data = _consumablesService->Data().GetData(row.Name))
        _consumablesService->TryGetAmount(*data->Id(), owned);
    // Rounds down to whole batches: 25 owned at 10 each gives 2. An unknown consumable counts as 0
    // owned, so nothing can be crafted.
    return owned / row.Amount;
}

void CraftPopupPanel::UpdateCraftAmountSlider(CraftBuildingFlow& flow) {
    // Starts at the largest int so that the scarcest row decides: rows that allow 2 and 3 give 2.
    int most = std::numeric_limits<int>::max();
    for (const auto& row : flow.Config().CraftPrice)
        most = std::min(most, GetResultAmount(row));
    if (!_amountSlider)
        return;
    // The range is set before the value, so the flow's amount meets the new limits and not the old
    // ones.
    _amountSlider->SetMinValue(1.0f);
    _amountSlider->SetMaxValue(static_cast<float>(most));
    _amountSlider->SetValue(static_cast<float>(flow.CraftAmount()));
    // Prefers the authored wrapper object, so that what surrounds the slider is hidden with it;
    // otherwise the slider's own object is used.
    Engine::GameObject* sliderObject = _amountSliderObj ? _amountSliderObj : _amountSlider->GetGameObject();
    // With a single affordable batch there is nothing to choose.
    if (most == 1) {
        sliderObject->SetActive(false);
        _amountSlider->SetInteractable(false);
    } else if (most < 1) {
        sliderObject->SetActive(false);
        _amountSlider->SetInteractable(false);
        // Here most is 0, which left the range running from 1 down to 0; the maximum goes back up
        // to the minimum.
        _amountSlider->SetMaxValue(1.0f);
        _amountSlider->SetValue(0.0f);
    } else {
        sliderObject->SetActive(true);
        _amountSlider->SetInteractable(true);
    }
}

// Panels and price rows are matched by index, and spare panels are hidden. Affordability is worked
// out in the same loop, so the price needs a panel for each of its rows.
void CraftPopupPanel::UpdateConsumablePanels(CraftBuildingFlow& flow) {
    const auto& price = flow.Config().CraftPrice;
    const auto& panels = ConsumablePanels();
    const int amount = flow.CraftAmount();
    bool affordable = true;
    for (size_t i = 0; i < panels.size(); ++i) {
        Ui::ConsumablesAmountPanel* panel = panels[i];
        const bool active = i < price.size();
        panel->GetGameObject()->SetActive(active);
        if (!active)
            continue;
        const auto& row = price[i];
        const auto* data = _consumablesService->Data().GetData(row.Name);
        if (data)
            panel->SetIcon(data->Sprite());
        const int need = Consumables::ConsumablesService::MultipliedAmount(row.Amount, static_cast<float>(amount));
        int owned = 0;
        if (data)
            _consumablesService->TryGetAmount(*data->Id(), owned);
        // Stock beyond the need is not shown: 45 owned for a need of 30 reads 30 of 30, while 12
        // owned reads 12 of 30. The inner max keeps the upper bound from falling below 0, which
        // std::clamp does not allow.
        panel->SetAmount(std::clamp(owned, 0, std::max(need, 0)), need);
        // Compares the real stock, not the clamped figure. One short row is enough to disable
        // crafting.
        if (owned < need)
            affordable = false;
    }
    SetCraftButtonEnabled(affordable);
    if (_resultPanel) {
        const auto& result = flow.Config().CraftResult;
        if (const auto* data = _consumablesService->Data().GetData(result.Name))
            _resultPanel->SetIcon(data->Sprite());
        _resultPanel->SetAmount(Consumables::ConsumablesService::MultipliedAmount(result.Amount, static_cast<float>(amount)));
    }
    // Comes last, because panels switched on or off and new amounts change the sizes.
    RebuildLayouts();
}

void CraftPopupPanel::RebuildLayouts() {
    // Goes from the inside out, so each outer layout is computed from inner ones already rebuilt.
    RebuildCraftLayout(_consumablePanelsRoot);
    RebuildCraftLayout(GetTransform());
    if (Engine::Transform* parent = GetTransform()->Parent())
        RebuildCraftLayout(parent);
}

// Swaps two separate buttons instead of greying one out. Only the enabled one feeds
// OnCraftButtonClickAsObservable, so a press on the other starts nothing.
void CraftPopupPanel::SetCraftButtonEnabled(bool enabled) {
    if (_craftButtonEnabled)
        _craftButtonEnabled->GetGameObject()->SetActive(enabled);
    if (_craftButtonDisabled)
        _craftButtonDisabled->GetGameObject()->SetActive(!enabled);
}

void CraftPopupPanel::SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    if (!_titleLabel)
        return;
    // The localisation call works on the panel's own copy, not on the caller's binding.
    _titleBinding = binding;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_titleBinding, _titleLabel, fallback);
    // Judges the text that really ended up in the label, after translation and fallback. An empty
    // one switches from the text title to the image title.
    const bool empty = _titleLabel->GetText().empty();
    if (_titleImageContainer)
        _titleImageContainer->SetActive(empty);
    if (_titleTextContainer)
        _titleTextContainer->SetActive(!empty);
    _titleLabel->GetGameObject()->SetActive(!empty);
}

// Switches the same two containers as SetTitle, so whichever is called last decides which title
// shows. Here a non-empty title selects the image variant.
void CraftPopupPanel::SetTitleImage(const std::string& title, const std::string& iconSprite) {
    const bool withTitle = !title.empty();
    if (_titleImageContainer)
        _titleImageContainer->SetActive(withTitle);
    if (_titleTextContainer)
        _titleTextContainer->SetActive(!withTitle);
    if (_titleImage)
        _titleImage->SetSpriteName(iconSprite);
    if (_titleImageText)
        _titleImageText->SetText(title);
}

// Does not last by itself: with a slider present, the next UpdateCraftAmountSlider shows the
// object again when two or more batches are affordable.
void CraftPopupPanel::DisableSlider() {
    if (_amountSliderObj)
        _amountSliderObj->SetActive(false);
}

void CraftPopupPanel::RestoreSlider() {
    // Shows it whatever the stock allows; the next UpdateCraftAmountSlider hides it again for one
    // batch or none.
    if (_amountSliderObj)
        _amountSliderObj->SetActive(true);
}

Engine::Observable<float> CraftPopupPanel::OnAmountSliderClickAsObservable() const {
    // Without a slider the stream never emits and its subscription is empty, so ShowIdle can
    // subscribe without a check.
    if (!_amountSlider)
        return Engine::Observable<float>::Create(
            [](const std::shared_ptr<Engine::IObserver<float>>&) { return Engine::Disposable::Empty(); });
    return _amountSlider->OnValueChangedAsObservable();
}

Engine::Observable<Engine::Unit> CraftPopupPanel::OnCraftButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_craftButtonEnabled);
}

} // namespace Tarnvale::Gameplay::Buildings
