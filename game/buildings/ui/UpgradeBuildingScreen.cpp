/*
 * Runs the weapon upgrade popup, which has an idle panel with the price and a work panel with the
 * countdown and the collect button. The screen passes Init and Clear on to both, while the Show
 * methods are called on the panels themselves with the current flow. In the idle panel each stock
 * change goes through a price row's handler, which refreshes the row, the upgrade button and the
 * offer to get what is short. Each panel can open one further screen, run as a detached task and
 * cancelled through a token source the panel owns. Handlers hold raw pointers to the panel and the
 * flow, so Clear has to run before the flow goes away.
 */
#include "game/buildings/ui/UpgradeBuildingScreen.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/buildings/ExtraConsumablesScreen.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// Own the presenters until their runs have ended, however the popup goes on.
Engine::Task<> RunUpgradeExtraConsumablesAsync(std::shared_ptr<Gameplay::Ui::ExtraConsumablesScreenPresenter> presenter,
                                               Gameplay::Ui::ScreenOpenType openType, Engine::CancellationToken ct) {
    // The shared pointer is taken by value and so lives in the coroutine's frame. The panel may
    // replace its own pointer or be destroyed while this run is still winding down.
    co_await presenter->RunAsync(openType, ct);
}

Engine::Task<> RunUpgradeSpeedUpAsync(std::shared_ptr<SpeedUpScreenPresenter> presenter,
                                      Gameplay::Ui::ScreenOpenType openType, Engine::CancellationToken ct) {
    co_await presenter->RunAsync(openType, ct);
}

// Ends a run in a fixed order: signal the token, dispose the source, then null the caller's
// pointer. Because the pointer is taken by reference and nulled, a second call does nothing, which
// lets Clear and the destructor both use it.
void CancelUpgradeSource(std::unique_ptr<Engine::CancellationTokenSource>& source) {
    if (!source)
        return;
    source->Cancel();
    source->Dispose();
    source.reset();
}

// Parts may be left unassigned, so null is skipped here and callers need no check of their own.
void SetObjectActive(Engine::Component* component, bool active) {
    if (component)
        component->GetGameObject()->SetActive(active);
}

void SetObjectActive(Engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

// The cast gives null both for a null transform and for one that is not a rect, so either is
// skipped.
void RebuildUpgradeLayout(Engine::Transform* transform) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform)) {
        // Twice: nested content-size fitters settle only on the second pass.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}

/// The picture of the weapon at shown level `level` (1-based), or empty.
std::string WeaponLevelSprite(const Combat::WeaponsData* weapons, const UpgradeBuildingFlow& flow, int level) {
    const auto id = flow.WeaponId();
    // No weapons data, no weapon id and an unknown id all end as a null weapon and so as an empty
    // name.
    const Combat::WeaponData* weapon = weapons && id ? weapons->GetData(*id) : nullptr;
    // Levels count from 1 and the list from 0. With three levels, level 1 reads index 0 and level
    // 3 reads index 2, while 0 and 4 give an empty name. The test for less than 1 comes before the
    // cast, which would turn a negative level into a huge index.
    if (!weapon || level < 1 || static_cast<size_t>(level) > weapon->Levels().size())
        return {};
    return weapon->Levels()[static_cast<size_t>(level - 1)].Sprite();
}
} // namespace

// ---- UpgradeResultPanel

const Engine::FieldList<UpgradeResultPanel>& UpgradeResultPanel::Fields() {
    using P = UpgradeResultPanel;
    // A function-local static, built on the first call and then shared by all callers, so it
    // doesn't depend on the order in which globals are set up.
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UpgradeResultPanel")
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_levelLabel", &P::_levelLabel)
                                                   .Field("_maxLabel", &P::_maxLabel);
    return fields;
}

void UpgradeResultPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _icon = map.MapAs(_icon);
    _levelLabel = map.MapAs(_levelLabel);
    _maxLabel = map.MapAs(_maxLabel);
}

void UpgradeResultPanel::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void UpgradeResultPanel::SetLevel(int level) {
    // Kept so that UpdateLevelLabel can write the number again later without being given it, as
    // the localization callbacks do.
    _currentLevel = level;
    UpdateLevelLabel();
}

// The number and the max label take turns: this shows the one and hides the other, and SetLevel
// swaps them back.
void UpgradeResultPanel::SetMaxLevel() {
    SetObjectActive(_levelLabel, false);
    SetObjectActive(_maxLabel, true);
}

void UpgradeResultPanel::UpdateLevelLabel() {
    SetObjectActive(_levelLabel, true);
    SetObjectActive(_maxLabel, false);
    if (!_levelLabel)
        return;
    // The label's own text supplies the format, so it goes through Capture before SetText
    // overwrites it with the finished string.
    _levelLabel->SetText(Engine::TextFormat::Format(_levelLabelFormat.Capture(*_levelLabel), _currentLevel));
}

// ---- UpgradeConsumablesAmountPanel

const Engine::FieldList<UpgradeConsumablesAmountPanel>& UpgradeConsumablesAmountPanel::Fields() {
    using P = UpgradeConsumablesAmountPanel;
    static const Engine::FieldList<P> fields =
        Engine::FieldList<P>("UpgradeConsumablesAmountPanel").Field("_icon", &P::_icon).Field("_amountLabel", &P::_amountLabel);
    return fields;
}

void UpgradeConsumablesAmountPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _icon = map.MapAs(_icon);
    _amountLabel = map.MapAs(_amountLabel);
}

void UpgradeConsumablesAmountPanel::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void UpgradeConsumablesAmountPanel::SetAmount(int amount, int maxAmount) {
    if (!_amountLabel)
        return;
    // Capture must come before SetText, which replaces the text the format is taken from. The
    // format gets two arguments, first the amount held and then the amount needed, both already
    // turned into strings by AcronymedPrint.
    _amountLabelFormat.Capture(*_amountLabel);
    _amountLabel->SetText(Engine::TextFormat::Format(_amountLabelFormat.Value(), Utils::AcronymedPrint::ToString(amount),
                                                     Utils::AcronymedPrint::ToString(maxAmount)));
}

// ---- UpgradePopupPanel

const Engine::FieldList<UpgradePopupPanel>& UpgradePopupPanel::Fields() {
    using P = UpgradePopupPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UpgradePopupPanel")
                                                   .Field("_titleField", &P::_titleField)
                                                   .Field("_consumablePanelsRoot", &P::_consumablePanelsRoot)
                                                   .Field("_resultPanel", &P::_resultPanel)
                                                   .Field("_upgradeButtonEnabled", &P::_upgradeButtonEnabled)
                                                   .Field("_upgradeButtonDisabled", &P::_upgradeButtonDisabled)
                                                   .Field("_getConsumablesButton", &P::_getConsumablesButton)
                                                   .Field("_localizedFields", &P::_localizedFields);
    return fields;
}

// Copies the authored references only. Collected rows, resolved services, subscriptions and the
// token source start empty, so the copy finds its own rows and never disposes or cancels anything
// of the source's.
UpgradePopupPanel::UpgradePopupPanel(const UpgradePopupPanel& other)
    : Engine::Component(other), _titleField(other._titleField), _consumablePanelsRoot(other._consumablePanelsRoot),
      _resultPanel(other._resultPanel), _upgradeButtonEnabled(other._upgradeButtonEnabled),
      _upgradeButtonDisabled(other._upgradeButtonDisabled), _getConsumablesButton(other._getConsumablesButton),
      _localizedFields(other._localizedFields) {}

// The handlers capture `this`, so the subscriptions must end with the panel. The further screen's
// run isn't waited for, only told to stop.
UpgradePopupPanel::~UpgradePopupPanel() {
    CancelUpgradeSource(_extraConsumablesScreenCts);
    if (_extraConsumablesScreenDisposable)
        _extraConsumablesScreenDisposable->Dispose();
    if (_disposable)
        _disposable->Dispose();
}

void UpgradePopupPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    // The copy constructor left these pointing at the source's parts, so each is exchanged for its
    // counterpart in the copy.
    _consumablePanelsRoot = map.MapAs(_consumablePanelsRoot);
    _resultPanel = map.MapAs(_resultPanel);
    _upgradeButtonEnabled = map.MapAs(_upgradeButtonEnabled);
    _upgradeButtonDisabled = map.MapAs(_upgradeButtonDisabled);
    _getConsumablesButton = map.MapAs(_getConsumablesButton);
}

void UpgradePopupPanel::Init() {
    _titleField.SetLocalizedText();
    // The callback writes the level number into its label again from the stored level, so that a
    // localized text doesn't leave the label without it.
    for (auto& field : _localizedFields)
        field.SetLocalizedText([this] {
            if (_resultPanel)
                _resultPanel->UpdateLevelLabel();
        });
}

void UpgradePopupPanel::CollectPanels() {
    // The flag is set only once there is a root, so a call without one doesn't block a later
    // collection. After that the list is fixed, and children added later are not picked up.
    if (_panelsCollected || !_consumablePanelsRoot)
        return;
    _panelsCollected = true;
    // Child order matters: the n-th panel found shows the n-th price entry. Children without the
    // panel component are passed over and take up no index.
    for (int i = 0; i < _consumablePanelsRoot->ChildCount(); ++i)
        if (auto* panel = _consumablePanelsRoot->GetChild(i)->GetGameObject()->GetComponent<Gameplay::Ui::ConsumablesAmountPanel>())
            _consumablePanels.push_back(panel);
}

void UpgradePopupPanel::CancelExtraConsumablesScreen() {
    CancelUpgradeSource(_extraConsumablesScreenCts);
}

void UpgradePopupPanel::Clear() {
    CancelExtraConsumablesScreen();
    // Moving the bag out empties the member before Dispose runs, so the panel no longer refers to
    // a bag that is being torn down. The same goes for the row subscriptions below.
    if (auto bag = std::move(_extraConsumablesScreenDisposable))
        bag->Dispose();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void UpgradePopupPanel::ShowIdle(UpgradeBuildingFlow& flow) {
    // Resolved on the first show and kept, also across Clear. The weapons data is optional: when
    // it is null, WeaponLevelSprite returns an empty name.
    if (!_consumablesService) {
        _consumablesService = flow.Resolve<Tarnvale::Consumables::ConsumablesService>();
        _weaponsData = flow.TryResolve<Combat::WeaponsData>();
    }
    UpdatePanels(flow);
}

Engine::Observable<Engine::Unit> UpgradePopupPanel::OnUpgradeButtonClickAsObserver() const {
    return Gameplay::Ui::ClickStreams::Of(_upgradeButtonEnabled);
}

// Exactly one of the two button looks is visible after this, unlike DisableUpgradeButtons, which
// hides both because there is nothing left to buy.
void UpgradePopupPanel::SetUpgradeButtonEnabled(bool enabled) {
    SetObjectActive(_upgradeButtonEnabled, enabled);
    if (_upgradeButtonDisabled)
        _upgradeButtonDisabled->GetGameObject()->SetActive(!enabled);
}

void UpgradePopupPanel::DisableUpgradeButtons() {
    SetObjectActive(_upgradeButtonEnabled, false);
    if (_upgradeButtonDisabled)
        _upgradeButtonDisabled->GetGameObject()->SetActive(false);
}

void UpgradePopupPanel::SetConsumablePanelsEnabled(bool enabled) {
    if (_consumablePanelsRoot)
        _consumablePanelsRoot->GetGameObject()->SetActive(enabled);
}

void UpgradePopupPanel::UpdatePanels(UpgradeBuildingFlow& flow) {
    // Ends the previous rows' subscriptions before new ones are made; otherwise the old handlers
    // would go on writing old prices into the same rows.
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // Hidden up front because the branch without a next upgrade returns without deciding about it.
    // Otherwise only the rows' handlers show it, through UpdateGetConsumablesButton.
    SetObjectActive(_getConsumablesButton, false);
    UpdateConsumablePanels(flow);
}

void UpgradePopupPanel::UpdateConsumablePanels(UpgradeBuildingFlow& flow) {
    CollectPanels();
    Combat::UpgradeFlow* weapon = flow.WeaponUpgrade();
    // With no further upgrade or no price, the popup shows just the weapon's top level picture and
    // the max label, with no rows and no buttons.
    if (!weapon->HasNextUpgrade() || !flow.Price()) {
        DisableUpgradeButtons();
        SetConsumablePanelsEnabled(false);
        if (_resultPanel) {
            _resultPanel->SetIcon(WeaponLevelSprite(_weaponsData.get(), flow, weapon->GetMaxLevel()));
            _resultPanel->SetMaxLevel();
        }
        return;
    }
    SetConsumablePanelsEnabled(true);
    // A copy: the rows' handlers outlive a change of the flow's level record.
    const std::vector<Tarnvale::Consumables::RewardAmountConfig> price = *flow.Price();
    // A second owner of the bag, so it stays alive through the loop even if the member is reset
    // meanwhile.
    const auto bag = _disposable;
    for (size_t i = 0; i < _consumablePanels.size(); ++i) {
        Gameplay::Ui::ConsumablesAmountPanel* row = _consumablePanels[i];
        // With three price entries and five panels, rows 0 to 2 show and rows 3 and 4 hide. Hiding
        // is needed because the panels are reused from price to price.
        const bool active = i < price.size();
        row->GetGameObject()->SetActive(active);
        if (!active)
            continue;
        const auto& entry = price[i];
        const auto* data = _consumablesService->Data().GetData(entry.Name);
        if (!data)
            continue;
        row->SetIcon(data->Sprite());
        // Handed to the handler by value, since `price` and `entry` end with this call while the
        // handler lives on in the bag.
        const int need = entry.Amount;
        UpgradeBuildingFlow* target = &flow;
        bag->Add(_consumablesService->GetAmountProp(*data->Id()).Subscribe([this, row, need, target](const int& amount) {
            // Keeps the shown amount between 0 and the need. For a need of 50, a stock of 80 shows
            // as 50, a stock of 20 as 20, and -3 as 0.
            row->SetAmount(std::min(std::max(amount, 0), need), need);
            // One row's change can't settle this, as the upgrade needs the whole price. So the
            // flow is asked about all of it each time.
            SetUpgradeButtonEnabled(target->WeaponUpgrade()->HasEnoughConsumables());
            UpdateGetConsumablesButton(*target);
        }));
    }
    if (_resultPanel) {
        const int next = weapon->GetNextLevel();
        _resultPanel->SetIcon(WeaponLevelSprite(_weaponsData.get(), flow, next));
        _resultPanel->SetLevel(next);
    }
    // Comes last, since the number of visible rows decides the size of the layout.
    RebuildUpgradeLayout(_consumablePanelsRoot);
}

void UpgradePopupPanel::UpdateGetConsumablesButton(UpgradeBuildingFlow& flow) {
    if (!_getConsumablesButton)
        return;
    const auto* price = flow.Price();
    const auto* level = flow.WeaponUpgradeConfig();
    if (!price || !level) {
        SetObjectActive(_getConsumablesButton, false);
        return;
    }
    // This runs again with each stock change, so the earlier click subscription has to go first.
    // Otherwise one click would open the screen several times.
    if (_extraConsumablesScreenDisposable)
        _extraConsumablesScreenDisposable->Dispose();
    _extraConsumablesScreenDisposable = std::make_shared<Engine::CompositeDisposable>();

    // Points into the flow's price list, so it is used only within this call and the click handler
    // doesn't capture it.
    const Tarnvale::Consumables::RewardAmountConfig* shortRow = nullptr;
    // Takes the first entry the player can't pay, in price order. If the first costs 10 with 12 in
    // stock and the second costs 5 with 2 in stock, the second is chosen.
    for (const auto& entry : *price)
        if (!_consumablesService->HasEnoughAmount(entry.Name, entry.Amount)) {
            shortRow = &entry;
            break;
        }
    // The screen can help only with a consumable that both its advert and its purchase cover.
    const auto covers = [&](const Tarnvale::Consumables::RewardAmountConfig& entry) {
        const auto& offers = level->ConsumablePrices();
        const auto& adverts = level->RewardedAdConsumablesAmounts();
        return std::any_of(offers.begin(), offers.end(),
                           [&](const ExtraConsumablePriceConfig& row) { return row.Consumable.Name == entry.Name; }) &&
               std::any_of(adverts.begin(), adverts.end(),
                           [&](const Tarnvale::Consumables::RewardAmountConfig& row) { return row.Name == entry.Name; });
    };
    // Only the first short entry is judged. If it isn't covered, the button stays hidden even when
    // a later short entry would be.
    const bool show = shortRow && covers(*shortRow);
    SetObjectActive(_getConsumablesButton, show);
    if (!show)
        return;
    if (const auto* data = _consumablesService->Data().GetData(shortRow->Name))
        _getConsumablesButton->SetIcon(data->Sprite());
    // This is the entry's full price, not the missing part: with 2 of 5 in stock the button shows
    // 5.
    _getConsumablesButton->SetAmount(shortRow->Amount);
    _getConsumablesButton->SetEnabled(true);
    UpgradeBuildingFlow* target = &flow;
    _extraConsumablesScreenDisposable->Add(_getConsumablesButton->OnClickEnabledAsObservable().Subscribe(
        [this, target](const Engine::Unit&) {
            ShowExtraConsumablesScreen(*target, Gameplay::Ui::ScreenOpenType::RequiredClick);
        }));
}

void UpgradePopupPanel::ShowExtraConsumablesScreen(UpgradeBuildingFlow& flow, Gameplay::Ui::ScreenOpenType openType) {
    _extraConsumablesScreenPresenter = std::make_shared<Gameplay::Ui::ExtraConsumablesScreenPresenter>(
        flow, Services::Ads::RewardedAdsLocation::GiveConsumablesUpgrade);
    // A run still open from an earlier click is cancelled before its source is replaced, so at
    // most one has a live token. The old run keeps its own presenter, so replacing the member
    // above doesn't destroy it underneath.
    CancelExtraConsumablesScreen();
    _extraConsumablesScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    // Forget detaches the task, so from here on the token source is the panel's means of stopping
    // the screen.
    RunUpgradeExtraConsumablesAsync(_extraConsumablesScreenPresenter, openType, _extraConsumablesScreenCts->Token())
        .Forget();
}

// ---- UpgradePopupWorkPanel

const Engine::FieldList<UpgradePopupWorkPanel>& UpgradePopupWorkPanel::Fields() {
    using P = UpgradePopupWorkPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UpgradePopupWorkPanel")
                                                   .Field("_titleField", &P::_titleField)
                                                   .Field("_progressPanel", &P::_progressPanel)
                                                   .Field("_resultPanel", &P::_resultPanel)
                                                   .Field("_collectButtonEnabled", &P::_collectButtonEnabled)
                                                   .Field("_collectButtonDisabled", &P::_collectButtonDisabled)
                                                   .Field("_skipButton", &P::_skipButton)
                                                   .Field("_getButton", &P::_getButton)
                                                   .Field("_localizedFields", &P::_localizedFields);
    return fields;
}

// As with the idle panel, a copy starts with no subscriptions, no token source and no weapons
// data, and ShowResult resolves the last again.
UpgradePopupWorkPanel::UpgradePopupWorkPanel(const UpgradePopupWorkPanel& other)
    : Engine::Component(other), _titleField(other._titleField), _progressPanel(other._progressPanel),
      _resultPanel(other._resultPanel), _collectButtonEnabled(other._collectButtonEnabled),
      _collectButtonDisabled(other._collectButtonDisabled), _skipButton(other._skipButton), _getButton(other._getButton),
      _localizedFields(other._localizedFields) {}

UpgradePopupWorkPanel::~UpgradePopupWorkPanel() {
    // Stops a speed-up screen that is still open, then ends the handlers that captured this panel.
    CancelUpgradeSource(_speedUpScreenCts);
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
}

void UpgradePopupWorkPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _progressPanel = map.MapAs(_progressPanel);
    _resultPanel = map.MapAs(_resultPanel);
    _collectButtonEnabled = map.MapAs(_collectButtonEnabled);
    _collectButtonDisabled = map.MapAs(_collectButtonDisabled);
    _skipButton = map.MapAs(_skipButton);
    _getButton = map.MapAs(_getButton);
}

void UpgradePopupWorkPanel::Init() {
    _titleField.SetLocalizedText();
    for (auto& field : _localizedFields)
        field.SetLocalizedText([this] {
            if (_resultPanel)
                _resultPanel->UpdateLevelLabel();
        });
}

void UpgradePopupWorkPanel::CancelSpeedUpScreen() {
    CancelUpgradeSource(_speedUpScreenCts);
}

void UpgradePopupWorkPanel::Clear() {
    CancelSpeedUpScreen();
    if (auto bag = std::move(_showWorkDisposable))
        bag->Dispose();
}

void UpgradePopupWorkPanel::ShowResult(UpgradeBuildingFlow& flow) {
    if (!_weaponsData)
        _weaponsData = flow.TryResolve<Combat::WeaponsData>();
    if (!_resultPanel)
        return;
    // Used both during the work and once it is done, so the popup keeps showing the level being
    // worked towards until the flow moves on.
    const int next = flow.WeaponUpgrade()->GetNextLevel();
    _resultPanel->SetIcon(WeaponLevelSprite(_weaponsData.get(), flow, next));
    _resultPanel->SetLevel(next);
}

void UpgradePopupWorkPanel::RebuildLayouts() {
    Engine::Transform* own = GetGameObject()->GetTransform();
    // Inside first, then the parent, whose size can depend on this panel's. A missing parent is
    // skipped by RebuildUpgradeLayout.
    RebuildUpgradeLayout(own);
    RebuildUpgradeLayout(own->Parent());
}

void UpgradePopupWorkPanel::ShowWork(UpgradeBuildingFlow& flow) {
    if (auto bag = std::move(_showWorkDisposable))
        bag->Dispose();
    ShowResult(flow);
    _showWorkDisposable = std::make_shared<Engine::CompositeDisposable>();
    if (_progressPanel) {
        // Clears what an earlier run left on the bar, which would otherwise stay until the first
        // value of 0 or more arrives.
        _progressPanel->SetTime(0.0f, 0.0f, false, 0);
        SetObjectActive(_progressPanel, true);
        Gameplay::Ui::TimeProgressPanel* panel = _progressPanel;
        UpgradeBuildingFlow* target = &flow;
        _showWorkDisposable->Add(flow.TimeLeft().Subscribe([panel, target](const double& left) {
            // -1 until the timer loop has computed the first value.
            if (left >= 0)
                panel->SetTime(static_cast<float>(left), target->Duration(), false, 0);
        }));
    }
    SetObjectActive(_collectButtonEnabled, false);
    SetObjectActive(_collectButtonDisabled, false);
    // The configuration can hide the skip button, and then the work can only be waited out from
    // this panel.
    const bool skip = _skipButton && !flow.SpeedUpConfig().SpeedUpHide();
    SetObjectActive(_skipButton, skip);
    if (_skipButton) {
        UpgradeBuildingFlow* target = &flow;
        _showWorkDisposable->Add(Gameplay::Ui::ClickStreams::Of(_skipButton).Subscribe([this, target](const Engine::Unit&) {
            ShowSpeedUpScreen(*target, Gameplay::Ui::ScreenOpenType::RequiredClick);
        }));
    }
    SetObjectActive(_getButton, false);
    RebuildLayouts();
}

void UpgradePopupWorkPanel::ShowWorkDone(UpgradeBuildingFlow& flow) {
    // Stops the countdown and the skip clicks. No new bag is made, since this state subscribes to
    // nothing.
    if (auto bag = std::move(_showWorkDisposable))
        bag->Dispose();
    ShowResult(flow);
    SetObjectActive(_progressPanel, false);
    SetObjectActive(_skipButton, false);
    // Starts as null so that a flow without an interactable counts as the player being absent.
    UpgradeBuildingInteractable* interactable = nullptr;
    flow.TryGet(interactable);
    // Read once, not followed. The caller has to call ShowWorkDone again when the player arrives
    // or leaves for the collect button to change.
    const bool present = interactable && interactable->HasAgent();
    SetObjectActive(_collectButtonEnabled, present);
    SetObjectActive(_collectButtonDisabled, !present);
    SetObjectActive(_getButton, false);
    RebuildLayouts();
}

// Clicks come from the enabled look only, so the one shown while the player is away yields nothing
// here.
Engine::Observable<Engine::Unit> UpgradePopupWorkPanel::OnCollectButtonClickAsObserver() const {
    return Gameplay::Ui::ClickStreams::Of(_collectButtonEnabled);
}

void UpgradePopupWorkPanel::ShowSpeedUpScreen(UpgradeBuildingFlow& agent, Gameplay::Ui::ScreenOpenType openType) {
    _speedUpScreenPresenter =
        std::make_shared<SpeedUpScreenPresenter>(agent, Services::Ads::RewardedAdsLocation::SpeedUpUpgrade);
    // Same order as for the extra consumables screen: the earlier run is cancelled through the old
    // source, and only then does a new source take its place.
    CancelSpeedUpScreen();
    _speedUpScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    RunUpgradeSpeedUpAsync(_speedUpScreenPresenter, openType, _speedUpScreenCts->Token()).Forget();
}

// ---- UpgradeBuildingScreen

const Engine::FieldList<UpgradeBuildingScreen>& UpgradeBuildingScreen::Fields() {
    using S = UpgradeBuildingScreen;
    // Base adds the popup base's own field list, so this class names just the three references it
    // brings itself.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UpgradeBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_upgradePanel", &S::_upgradePanel)
                                                   .Field("_upgradeWorkPanel", &S::_upgradeWorkPanel);
    return fields;
}

void UpgradeBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    _root = map.MapAs(_root);
    _upgradePanel = map.MapAs(_upgradePanel);
    _upgradeWorkPanel = map.MapAs(_upgradeWorkPanel);
}

void UpgradeBuildingScreen::Init() {
    if (_upgradePanel)
        _upgradePanel->Init();
    if (_upgradeWorkPanel)
        _upgradeWorkPanel->Init();
    // Done after both panels have set their localized texts, because the text lengths can change
    // the sizes.
    RebuildUpgradeLayout(_root);
}

// Ends subscriptions and cancels further screens in both panels, whichever of them is showing. The
// panels can be shown again afterwards, as each Show builds a new bag.
void UpgradeBuildingScreen::Clear() {
    if (_upgradePanel)
        _upgradePanel->Clear();
    if (_upgradeWorkPanel)
        _upgradeWorkPanel->Clear();
}

} // namespace Tarnvale::Gameplay::Buildings
