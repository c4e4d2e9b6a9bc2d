/*
 * Shows what an expedition has collected, split into loot and ordinary consumables, and offers an
 * advert that doubles the consumables. The presenter's OnRun reads the expedition, pauses time and
 * fills the panel slots that the screen's template already contains; no panels are created. A
 * successful advert leads to BonusActivated, which raises both the player's amounts and the
 * expedition's record, then refreshes the panels from that record. OnStop puts the template back
 * as authored and releases the pause and the input block. Slot handling depends on order: init,
 * add, then clear, with a panel's active flag marking it as used.
 */
#include "game/expeditions/ui/ExpeditionResultScreen.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

using Gameplay::Ui::ConsumablesAmountPanel;

const Engine::FieldList<ExpeditionResultScreen>& ExpeditionResultScreen::Fields() {
    using S = ExpeditionResultScreen;
    // The keys are not always the member names: "ConsumablesTitleLootTitle", for one, is bound to
    // _consumablesTitle.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionResultScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_expeditionNameLabel", &S::_expeditionNameLabel)
                                                   .Field("_leaveButton", &S::_leaveButton)
                                                   .Field("_stayButton", &S::_stayButton)
                                                   .Field("_lootPanelsRoot", &S::_lootPanelsRoot)
                                                   .Field("_lootTitleObject", &S::_lootTitleObject)
                                                   .Field("_movedUpWithoutLoot", &S::_movedUpWithoutLoot)
                                                   .Field("_lootHeight", &S::_lootHeight)
                                                   .Field("_collectedLayout", &S::_collectedLayout)
                                                   .Field("_collectedConsumablePanelsRoot", &S::_collectedConsumablePanelsRoot)
                                                   .Field("_rewardBonusInfo", &S::_rewardBonusInfo)
                                                   .Field("_bonusLabel", &S::_bonusLabel)
                                                   .Field("_rewardedAdButton", &S::_rewardedAdButton)
                                                   .Field("ExpeditionLabel", &S::_expeditionLabel)
                                                   .Field("Title", &S::_title)
                                                   .Field("LootTitle", &S::_lootTitle)
                                                   .Field("ConsumablesTitleLootTitle", &S::_consumablesTitle)
                                                   .Field("ResourceButton", &S::_resourceButton)
                                                   .Field("AdTitle", &S::_adTitle)
                                                   .Field("Leave", &S::_leave)
                                                   .Field("Stay", &S::_stay)
                                                   .Field("BonusActivated", &S::_bonusActivated);
    return fields;
}

// Copies the authored references, the loot height and the texts. Neither panel list is copied, so
// a copy has to collect its own slots through the init calls.
ExpeditionResultScreen::ExpeditionResultScreen(const ExpeditionResultScreen& other)
    : Gameplay::Ui::ScreenBase(other), _backgroundButton(other._backgroundButton), _expeditionNameLabel(other._expeditionNameLabel),
      _leaveButton(other._leaveButton), _stayButton(other._stayButton), _lootPanelsRoot(other._lootPanelsRoot),
      _lootTitleObject(other._lootTitleObject), _movedUpWithoutLoot(other._movedUpWithoutLoot), _lootHeight(other._lootHeight),
      _collectedLayout(other._collectedLayout), _collectedConsumablePanelsRoot(other._collectedConsumablePanelsRoot),
      _rewardBonusInfo(other._rewardBonusInfo), _bonusLabel(other._bonusLabel), _rewardedAdButton(other._rewardedAdButton),
      _expeditionLabel(other._expeditionLabel), _title(other._title), _lootTitle(other._lootTitle),
      _consumablesTitle(other._consumablesTitle), _resourceButton(other._resourceButton), _adTitle(other._adTitle),
      _leave(other._leave), _stay(other._stay), _bonusActivated(other._bonusActivated) {}

// Leave and background clicks also close the screen, alongside whatever the presenter does with
// the same clicks. The stay button is not part of this stream.
Engine::Observable<Engine::Unit> ExpeditionResultScreen::OnCloseButtonClickAsObservable() {
    return Engine::Observable<Engine::Unit>::Merge({Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable(),
                                                    Gameplay::Ui::ClickStreams::Of(_leaveButton),
                                                    Gameplay::Ui::ClickStreams::Of(_backgroundButton)});
}

Engine::Observable<Engine::Unit> ExpeditionResultScreen::LeaveButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_leaveButton);
}

Engine::Observable<Engine::Unit> ExpeditionResultScreen::StayButtonClickAsObservable() const {
    // A background click counts as staying, so it closes the screen without leaving the
    // expedition.
    return Gameplay::Ui::ClickStreams::Of(_stayButton).Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void ExpeditionResultScreen::Show(Gameplay::Ui::ScreenOpenType openType) {
    Gameplay::Ui::ScreenBase::Show(openType);
    // The bonus texts start hidden on each showing and appear only after BonusActivated.
    BonusInfoShow(false);
    for (Localization::DynamicLocalizedField* field : {&_expeditionLabel, &_title, &_lootTitle, &_consumablesTitle, &_resourceButton,
                                                       &_adTitle, &_leave, &_stay, &_bonusActivated})
        field->SetLocalizedText();
}

void ExpeditionResultScreen::AdvertShow(bool isActive) {
    if (_rewardedAdButton)
        _rewardedAdButton->SetActive(isActive);
    // The caption offers what the button does: once the button is gone it offers nothing.
    if (_adTitle.Text)
        _adTitle.Text->GetGameObject()->SetActive(isActive);
}

void ExpeditionResultScreen::BonusInfoShow(bool isActive) {
    if (_rewardBonusInfo)
        _rewardBonusInfo->SetActive(isActive);
    if (_bonusLabel)
        _bonusLabel->SetActive(isActive);
    // Rebuilt after the toggles, so the layout is measured with the bonus parts in their new
    // state.
    if (_collectedLayout)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_collectedLayout);
}

// Hides or shows the loot block and closes the gap it leaves. With a loot height of 200, hiding
// adds 200 to the y of each listed element and showing takes the 200 off again.
void ExpeditionResultScreen::LootShow(bool isActive) {
    if (_lootTitleObject)
        _lootTitleObject->SetActive(isActive);
    if (_lootPanelsRoot)
        _lootPanelsRoot->GetGameObject()->SetActive(isActive);
    // The shift is relative, so repeating the same state must not apply it twice. Asking for a
    // shown block that is already shown ends here, and so does hiding a hidden one.
    if (_lootHidden == !isActive)
        return;
    _lootHidden = !isActive;
    const float shift = isActive ? -_lootHeight : _lootHeight;
    for (Engine::RectTransform* moved : _movedUpWithoutLoot)
        if (moved)
            moved->SetAnchoredPosition(moved->AnchoredPosition() + glm::vec2(0.0f, shift));
}

// Without a binding the label shows the config name as it is; with one, that name is the fallback.
void ExpeditionResultScreen::SetExpeditionName(Localization::DynamicLocalizationBinding* binding, const std::string& configName) {
    if (!_expeditionNameLabel)
        return;
    if (binding)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(*binding, _expeditionNameLabel, configName);
    else
        _expeditionNameLabel->SetText(configName);
}

// Collects the usable slots once. An empty optional means not collected yet, while an empty list
// means collected with no slots found, so a repeated call changes nothing until ClearPanels has
// run.
void ExpeditionResultScreen::InitPanels(Engine::Transform* root, std::optional<std::vector<ConsumablesAmountPanel*>>& panels) {
    if (panels)
        return;
    panels.emplace();
    if (!root)
        return;
    for (int i = 0; i < root->ChildCount(); ++i) {
        Engine::GameObject* child = root->GetChild(i)->GetGameObject();
        ConsumablesAmountPanel* panel = child->GetComponent<ConsumablesAmountPanel>();
        // Children without the panel component, and those authored as inactive, are not slots and
        // stay untouched.
        if (!panel || !child->ActiveSelf())
            continue;
        // Hidden at the start, because an active slot counts as one in use.
        child->SetActive(false);
        panels->push_back(panel);
    }
}

// Hands out the first free slot in child order and marks it used by activating it. The result is
// null when the slots were not collected or are all taken, and callers have to check for that.
ConsumablesAmountPanel* ExpeditionResultScreen::AddPanel(std::optional<std::vector<ConsumablesAmountPanel*>>& panels) {
    if (!panels)
        return nullptr;
    for (ConsumablesAmountPanel* panel : *panels)
        if (!panel->GetGameObject()->ActiveSelf()) {
            panel->GetGameObject()->SetActive(true);
            return panel;
        }
    return nullptr;
}

void ExpeditionResultScreen::ClearPanels(std::optional<std::vector<ConsumablesAmountPanel*>>& panels) {
    if (!panels)
        return;
    // The template's slots go back to how they were authored for the screen's next use.
    for (ConsumablesAmountPanel* panel : *panels) {
        panel->ResetAmountColor();
        panel->SetName({});
        // Needed for the next use as well as for looks: InitPanels passes over inactive children,
        // so a slot left hidden would be lost to later runs.
        panel->GetGameObject()->SetActive(true);
    }
    // Back to the not collected state, which lets the next init gather the slots again.
    panels.reset();
}

void ExpeditionResultScreen::LootPanelsInit() { InitPanels(_lootPanelsRoot, _lootPanels); }
void ExpeditionResultScreen::ConsumablePanelsInit() { InitPanels(_collectedConsumablePanelsRoot, _collectedConsumablePanels); }
ConsumablesAmountPanel* ExpeditionResultScreen::AddLootPanel() { return AddPanel(_lootPanels); }
ConsumablesAmountPanel* ExpeditionResultScreen::AddConsumablePanel() { return AddPanel(_collectedConsumablePanels); }
void ExpeditionResultScreen::ClearLootPanels() { ClearPanels(_lootPanels); }
void ExpeditionResultScreen::ClearConsumablePanels() { ClearPanels(_collectedConsumablePanels); }

// Finds a slot by the name FillPanel gave it. Free slots are ignored, and null means that the
// consumable got no slot.
ConsumablesAmountPanel* ExpeditionResultScreen::GetConsumablePanel(const std::string& name) const {
    if (!_collectedConsumablePanels)
        return nullptr;
    for (ConsumablesAmountPanel* panel : *_collectedConsumablePanels)
        if (panel->GetGameObject()->ActiveSelf() && panel->Name() == name)
            return panel;
    return nullptr;
}

namespace {
// Gives an empty list both when the slots were not collected and when none is taken.
std::vector<ConsumablesAmountPanel*> ResultPanelsInUse(const std::optional<std::vector<ConsumablesAmountPanel*>>& panels) {
    std::vector<ConsumablesAmountPanel*> used;
    if (panels)
        for (ConsumablesAmountPanel* panel : *panels)
            if (panel->GetGameObject()->ActiveSelf())
                used.push_back(panel);
    return used;
}
} // namespace

std::vector<ConsumablesAmountPanel*> ExpeditionResultScreen::LootPanelsInUse() const { return ResultPanelsInUse(_lootPanels); }
std::vector<ConsumablesAmountPanel*> ExpeditionResultScreen::ConsumablePanelsInUse() const {
    return ResultPanelsInUse(_collectedConsumablePanels);
}

ExpeditionResultScreenPresenter::ExpeditionResultScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionResultServices services,
                                                                 Core::ScriptableId rewardedAdsId)
    : ScreenPresenterBase(factory), _services(std::move(services)), _rewardedAdsId(std::move(rewardedAdsId)) {}

// Cards are loot in any expedition; other consumables are loot only if the quest's pickups list
// their name. Everything else counts as an ordinary consumable.
bool ExpeditionResultScreenPresenter::IsLoot(const std::string& name) const {
    const Consumables::ConsumableData* data = _services.ConsumablesData ? _services.ConsumablesData->GetData(name) : nullptr;
    if (data && data->ConsumableType() == Consumables::ConsumableType::Card)
        return true;
    // During a run the info stored by OnRun is used; outside one it is asked from the service.
    const ExpeditionInfo& info = _info ? *_info : _services.Expeditions->GetExpeditionInfo();
    const auto& pickups = info.Config.Quest.Pickups;
    return pickups && std::any_of(pickups->begin(), pickups->end(), [&](const Consumables::RewardAmountConfig& row) { return row.Name == name; });
}

// Together with GetConsumablesAmount this splits the record in two: each name lands in exactly one
// of the maps. Both are copies sorted by name, which sets the order in which slots are filled.
std::map<std::string, int> ExpeditionResultScreenPresenter::GetLootAmount() const {
    std::map<std::string, int> loot;
    for (const auto& [name, amount] : _services.Expeditions->GetExpeditionCollectedConsumablesPersistence().Amount)
        if (IsLoot(name))
            loot.emplace(name, amount);
    return loot;
}

std::map<std::string, int> ExpeditionResultScreenPresenter::GetConsumablesAmount() const {
    std::map<std::string, int> collected;
    for (const auto& [name, amount] : _services.Expeditions->GetExpeditionCollectedConsumablesPersistence().Amount)
        if (!IsLoot(name))
            collected.emplace(name, amount);
    return collected;
}

// The icon changes only when the consumable has data. The name is set in any case, because
// BonusActivated finds the panel by it.
void ExpeditionResultScreenPresenter::FillPanel(ConsumablesAmountPanel& panel, const std::string& name, int amount) const {
    if (const Consumables::ConsumableData* data = _services.ConsumablesData ? _services.ConsumablesData->GetData(name) : nullptr)
        panel.SetIcon(data->Sprite());
    panel.SetAmount(amount);
    panel.SetName(name);
}

void ExpeditionResultScreenPresenter::OnRun(Engine::CancellationToken) {
    ExpeditionResultScreen* screen = Screen();
    // Read first: outside an expedition nothing is held or changed.
    _info = &_services.Expeditions->GetExpeditionInfo();
    // Each run may grant the bonus once.
    _bonusGranted = false;
    if (_services.PlayerInput)
        _blockInput = _services.PlayerInput->BlockInput();
    // One pause for the whole run: adverts pause and resume on their own, and a pause taken per
    // advert would outlast the screen.
    if (!_holding) {
        // Remembers that this presenter holds the pause, so OnStop resumes time and shows the
        // indicators once for the one time they were stopped and hidden here.
        _holding = true;
        if (_services.Time)
            _services.Time->Pause();
        if (_services.SetIndicatorsVisible)
            _services.SetIndicatorsVisible(false);
    }

    // Without localized data the binding is null and the name from the config is shown.
    Localization::DynamicLocalizationBinding* binding =
        _info->ExpeditionLocalizedData ? _info->ExpeditionLocalizedData->GetFromKeySafe(_info->Config.LocalizedKey) : nullptr;
    screen->SetExpeditionName(binding, _info->Config.Name);
    screen->LootPanelsInit();
    // Entries beyond the number of slots are logged and left off the screen; the record itself is
    // not touched.
    for (const auto& [name, amount] : GetLootAmount())
        if (ConsumablesAmountPanel* panel = screen->AddLootPanel())
            FillPanel(*panel, name, amount);
        else
            Engine::Log::Warning("[Expeditions] The result screen has no loot slot left for '{}'", name);
    // Decided by the slots filled and not by the record, so it has to follow the loop above. With
    // nothing in the loot slots the block is hidden and the rest moves up.
    screen->LootShow(!screen->LootPanelsInUse().empty());
    screen->ConsumablePanelsInit();
    for (const auto& [name, amount] : GetConsumablesAmount())
        if (ConsumablesAmountPanel* panel = screen->AddConsumablePanel())
            FillPanel(*panel, name, amount);
        else
            Engine::Log::Warning("[Expeditions] The result screen has no collected slot left for '{}'", name);

    _disposable = std::make_unique<Engine::CompositeDisposable>();
    std::shared_ptr<ExpeditionsService> expeditions = _services.Expeditions;
    // Only the first click counts, so repeated clicks do not start leaving twice. The lambda holds
    // its own shared pointer to the service and does not need the presenter.
    _disposable->Add(screen->LeaveButtonClickAsObservable().First().Subscribe(
        [expeditions](const Engine::Unit&) { expeditions->LeaveExpedition(true).Forget(); }));
    ExpeditionTutorialScreen* overlay = _services.TutorialScreen;
    // Staying changes nothing in the expedition; it only brings up the overlay's leave button, if
    // there is an overlay.
    _disposable->Add(screen->StayButtonClickAsObservable().First().Subscribe([overlay](const Engine::Unit&) {
        if (overlay)
            overlay->ShowLeaveButton(true);
    }));
    screen->AdvertShow(true);
    if (Gameplay::Ui::Ads::RewardedAdButton* advert = screen->RewardedAdButton()) {
        advert->Init(_services.RewardedAds, _rewardedAdsId, Services::Ads::RewardedAdsLocation::ExpeditionX2Reward);
        advert->Run();
        // Only a successful advert grants the bonus; other results pass without effect, and the
        // button stays on offer. The lambda uses this presenter directly, so the subscription must
        // end with the run, which OnStop sees to.
        _disposable->Add(advert->OnRewardedAdShownAsObservable()
                             .Where([](const Services::Ads::RewardedAdResult& r) {
                                 return r.State == Services::Ads::RewardedAdResultState::Success;
                             })
                             .Subscribe([this](const Services::Ads::RewardedAdResult&) { BonusActivated(); }));
    }
}

// Doubles the ordinary consumables and leaves loot as it is. For a collected amount of 30, the
// player's consumables are changed by 30 more and the record goes from 30 to 60.
void ExpeditionResultScreenPresenter::BonusActivated() {
    ExpeditionResultScreen* screen = Screen();
    // Stops a second successful result in the same run from doubling the amounts again, and does
    // nothing when the screen is gone.
    if (!screen || _bonusGranted)
        return;
    _bonusGranted = true;
    screen->AdvertShow(false);
    auto& record = _services.Expeditions->GetExpeditionCollectedConsumablesPersistence();
    // A copy taken before the record is written, so each amount is doubled from its old value
    // while the record changes underneath.
    const std::map<std::string, int> collected = GetConsumablesAmount();
    for (const auto& [name, amount] : collected) {
        if (_services.Consumables)
            _services.Consumables->ChangeAmount(name, amount, Consumables::TransactionSource(TransactionName, TransactionType));
        record.Amount[name] = amount * 2;
    }
    screen->BonusInfoShow(true);
    // Read again from the record, so the panels show the doubled amounts. A consumable that got no
    // slot is skipped here, though its amount was doubled all the same.
    for (const auto& [name, amount] : GetConsumablesAmount())
        if (ConsumablesAmountPanel* panel = screen->GetConsumablePanel(name)) {
            panel->SetAmount(amount);
            // Green marks an amount that includes the bonus; ClearPanels resets the colour for the
            // next use.
            panel->SetAmountColor(Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
        }
}

// Undoes OnRun. Each held item is tested and then cleared, so stopping twice, or after a run that
// took nothing, does not resume time or release input once too often.
void ExpeditionResultScreenPresenter::OnStop() {
    if (ExpeditionResultScreen* screen = Screen()) {
        screen->ClearLootPanels();
        // Moves the shifted elements back down if this run had hidden the loot block, so the next
        // run starts from the authored positions.
        screen->LootShow(true);
        screen->ClearConsumablePanels();
        if (Gameplay::Ui::Ads::RewardedAdButton* advert = screen->RewardedAdButton())
            advert->Clear();
    }
    // Ends the click and advert subscriptions, after which no late result can reach BonusActivated
    // through them.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (_holding) {
        _holding = false;
        if (_services.SetIndicatorsVisible)
            _services.SetIndicatorsVisible(true);
        if (_services.Time)
            _services.Time->Resume();
    }
    if (auto block = std::move(_blockInput))
        block->Dispose();
    // Points into the service's data and is dropped with the run; IsLoot then asks the service
    // again.
    _info = nullptr;
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
