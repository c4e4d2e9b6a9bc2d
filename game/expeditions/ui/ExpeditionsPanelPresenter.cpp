/*
 * Fills one expedition row and decides whether a press on it enters the expedition. A run takes
 * slots from the view for price, combat power and quest goals, and ties their colours to live
 * amounts. It then listens for enter, locked and advert events. Entering goes through scene,
 * combat power and price checks before anything is withdrawn, while a replay by advert loads the
 * expedition directly. The subscriptions of a run sit in one disposable, and Stop ends them and
 * gives the slots back. Stop belongs between two runs, because slots already taken are not
 * collected again until they are cleared.
 */
#include "game/expeditions/ui/ExpeditionsPanelPresenter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Color.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/expeditions/ui/IExpeditionEntryScreens.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

namespace {
using Gameplay::Ui::ConsumablesAmountPanel;
using Gameplay::Ui::ScreenOpenType;
// Opaque red, used by FollowAmount while the player has less than the row needs.
constexpr Engine::Color kPanelShortColor{1.0f, 0.0f, 0.0f, 1.0f};

// Folds "no service" and "no saved object" into one null result, so callers have a single case to
// test.
std::shared_ptr<Persistence::PersistentObject> PanelSavedEntry(Persistence::LevelPersistenceService* level,
                                                               const Persistence::PersistenceId& id) {
    std::shared_ptr<Persistence::PersistentObject> object;
    if (!level || !level->TryGet(id, object))
        return nullptr;
    return object;
}
} // namespace

// The view and the info are held by reference and must outlive the presenter. The services struct
// is copied, which shares ownership of the adverts service but leaves the raw pointers unowned.
ExpeditionsPanelPresenter::ExpeditionsPanelPresenter(int index, ExpeditionsPanelView& view, const ExpeditionInfo& info,
                                                     const ExpeditionsPanelServices& services,
                                                     std::function<void()> stopList, const Core::ScriptableId& adRuntimeId,
                                                     std::string templateName)
    : _index(index), _view(view), _info(info), _services(services), _stopList(std::move(stopList)),
      _adRuntimeId(adRuntimeId), _templateName(std::move(templateName)) {}

// The view may still hold a locked-hint callback that captured this presenter, so the flag is
// lowered first. The subscriptions also capture it and end here too. Slots are not handed back by
// destruction; that takes Stop.
ExpeditionsPanelPresenter::~ExpeditionsPanelPresenter() {
    *_alive = false;
    if (_disposable)
        _disposable->Dispose();
}

// A missing saved object, component or key counts as not played, and so does a stored count of 0.
// With counts {2: 1}, index 2 is played and index 3 is not.
bool ExpeditionsPanelPresenter::IsPlayed(Persistence::LevelPersistenceService& level,
                                         const Persistence::PersistenceId& expeditionsId, int index) {
    auto object = PanelSavedEntry(&level, expeditionsId);
    if (!object)
        return false;
    auto played = object->FirstOrDefault<Persistence::ExpeditionPlayedCountPersistentComponent>();
    if (!played)
        return false;
    auto it = played->PlayedCountByKeyIndex.find(index);
    return it != played->PlayedCountByKeyIndex.end() && it->second > 0;
}

// Subscriptions of an earlier run are disposed before new ones are made, otherwise one press would
// be handled twice. The disposable must exist before the panels are filled, because FollowAmount
// adds to it.
void ExpeditionsPanelPresenter::Run(const Persistence::PersistenceId& expeditionsId, ScreenOpenType openType) {
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _expeditionsId = expeditionsId;
    _lockedHintPlaying = false;
    _slotsShortLogged = false;
    _view.Init();

    const ExpeditionConfig& config = _info.Config;
    Localization::DynamicLocalizationBinding* title =
        _info.ExpeditionLocalizedData ? _info.ExpeditionLocalizedData->GetFromKeySafe(config.LocalizedKey) : nullptr;
    _view.SetTitle(title, config.Name);

    if (auto* ad = _view.RewardedAdButton(); ad && _services.RewardedAds) {
        ad->Init(_services.RewardedAds, _adRuntimeId, Services::Ads::RewardedAdsLocation::ExpeditionReEnter);
        ad->Run();
    }

    // Without a level service the expedition counts as unplayed, so one-time rows stay in the
    // price.
    const bool played = _services.Level && IsPlayed(*_services.Level, expeditionsId, _index);
    _price.clear();
    // For a price of 100 of one item plus a one-time row of 1 of another, the first entry asks for
    // both and later ones only for the 100. The filtered list serves both the display and the
    // withdrawal, so the two agree.
    for (const auto& row : config.Price)
        if (!(played && row.OneTimePurchase))
            _price.push_back(row);

    ShowRequiredConsumablePanels();
    ShowQuestItems();

    if (auto* ad = _view.RewardedAdButton(); ad && _services.RewardedAds)
        _disposable->Add(ad->OnRewardedAdShownAsObservable().Subscribe(
            [this](const Services::Ads::RewardedAdResult& result) { OnRewardedAd(result); }));

    _shownState = _info.State;
    // The cheat turns a locked row into an enterable one but leaves a completed row alone. Only
    // the shown state changes: the price rows and the advert check still read the state in the
    // info.
    if (openType == ScreenOpenType::Cheat && _shownState != ExpeditionState::Completed)
        _shownState = ExpeditionState::Unlocked;
    _view.SetState(_shownState);

    // The price and id are read from the members at the moment of the press, not captured at
    // subscription.
    _disposable->Add(_view.OnEnterButtonClickAsObservable().Subscribe(
        [this](const Engine::Unit&) { TryEnterExpedition(_price, _expeditionsId); }));
    _disposable->Add(_view.OnLockEnterClickAsObservable().Subscribe([this](const Engine::Unit&) {
        if (_lockedHintPlaying)
            return;
        // Set before the call, because the view runs the callback at once when it has no locked
        // label. Set afterwards, the flag would stay true and block further hints in this run.
        _lockedHintPlaying = true;
        // The tween belongs to the view and can finish after the presenter is gone, so the
        // callback checks the weak flag before it touches a member.
        _view.LockedHiglight([this, alive = std::weak_ptr<bool>(_alive)] {
            if (auto a = alive.lock(); a && *a)
                _lockedHintPlaying = false;
        });
    }));
}

// Only a successful result for this location and this row's own id counts, so a result meant for
// another row is ignored. The replay withdraws no price and does not compare combat power.
void ExpeditionsPanelPresenter::OnRewardedAd(const Services::Ads::RewardedAdResult& result) {
    if (result.State != Services::Ads::RewardedAdResultState::Success ||
        result.Location != Services::Ads::RewardedAdsLocation::ExpeditionReEnter ||
        result.Id.GetGuid() != _adRuntimeId.GetGuid())
        return;
    // The info is a reference, so this tests its state when the advert ends, not when the row was
    // filled.
    if (_info.State != ExpeditionState::Completed)
        return;
    if (!_services.Expeditions)
        return;
    _services.Expeditions->LoadExpedition(_index, _expeditionsId);
    if (_stopList)
        _stopList();
}

// Price and quest rows share one logged flag, so a template short of both kinds reports only the
// first shortage of the run. The caller must handle null and stop filling.
ConsumablesAmountPanel* ExpeditionsPanelPresenter::TakeSlot(bool quest, const std::string& row) {
    ConsumablesAmountPanel* slot = quest ? _view.AddQuestItemPanel() : _view.AddRequiredConsumablesPanel();
    if (!slot && !_slotsShortLogged) {
        _slotsShortLogged = true;
        Engine::Log::Error("[Expeditions] Row template '{}' has too few {} slots for expedition '{}' (row '{}'); the rows "
                           "that fit are shown",
                           _templateName.empty() ? _view.GetGameObject()->Name() : _templateName,
                           quest ? "quest" : "price", _info.Config.LocalizedKey, row);
    }
    return slot;
}

// With a need of 50, a value of 49 turns the amount red and 50 restores its colour. The lambda
// keeps a raw slot pointer, so the slot must live until the run's disposable is disposed.
void ExpeditionsPanelPresenter::FollowAmount(ConsumablesAmountPanel& slot,
                                             const Engine::IReadOnlyReactiveProperty<int>& amount, int need) {
    ConsumablesAmountPanel* target = &slot;
    _disposable->Add(amount.Subscribe([target, need](const int& value) {
        if (value >= need)
            target->ResetAmountColor();
        else
            target->SetAmountColor(kPanelShortColor);
    }));
}

// A completed row shows no price, only combat power. Power takes its slot last: with three slots
// and three price rows it gets none, and the shortage is logged.
void ExpeditionsPanelPresenter::ShowRequiredConsumablePanels() {
    const ExpeditionConfig& config = _info.Config;
    if (_info.State != ExpeditionState::Completed) {
        for (const auto& row : _price) {
            ConsumablesAmountPanel* slot = TakeSlot(false, row.Name);
            if (!slot)
                break;
            slot->SetAmount(row.Amount);
            // An item missing from the data still shows its amount, but sets no icon and does not
            // follow the player's balance.
            const Consumables::ConsumableData* data =
                _services.ConsumablesData ? _services.ConsumablesData->GetData(row.Name) : nullptr;
            if (data)
                slot->SetIcon(data->Sprite());
            if (data && _services.Consumables)
                FollowAmount(*slot, _services.Consumables->GetAmountProp(*data->Id()), row.Amount);
        }
    }
    ConsumablesAmountPanel* power = TakeSlot(false, "combat power");
    if (!power)
        return;
    power->SetAmount(config.CombatPower);
    power->SetIcon(_services.CombatPowerSprite);
    if (_services.CombatPower)
        FollowAmount(*power, *_services.CombatPower, config.CombatPower);
}

// Goals take slots in a fixed order: enemies, chests, pickups, collect, survivors. The first one
// without a slot ends the filling, so later goals are dropped when the template is short.
void ExpeditionsPanelPresenter::ShowQuestItems() {
    const ExpeditionQuestConfig& quest = _info.Config.Quest;
    std::shared_ptr<IExpeditionLevelData> levelData =
        _services.Expeditions ? _services.Expeditions->GetExpeditionLevelData(_info) : nullptr;
    const ExpeditionLevelDataAdditional* additional = levelData ? levelData->ExpeditionAdditional() : nullptr;

    // Holds the steps of this one expedition, while the similarly named saved component maps
    // expedition indices to such steps. It is copied out, and keeps its default values when
    // nothing is saved for the index.
    Persistence::ExpeditionTutorialStepPersistentComponent steps;
    if (auto object = PanelSavedEntry(_services.Level, _expeditionsId))
        if (auto record = object->FirstOrDefault<Persistence::ExpeditionsTutorialStepPersistentComponent>();
            record && record->Expeditions)
            if (auto it = record->Expeditions->find(_index); it != record->Expeditions->end())
                steps = it->second;

    static const std::string kNoText;
    using Label = ExpeditionLevelDataAdditional::Label;
    // Returns false only when no slot was left; a missing icon or label does not stop the row.
    auto fill = [&](const std::string& rowName, const std::string& icon, Label label, bool showAmount, int amount,
                    bool hasDone, bool done) {
        ConsumablesAmountPanel* slot = TakeSlot(true, rowName);
        if (!slot)
            return false;
        if (!icon.empty())
            slot->SetIcon(icon);
        if (showAmount)
            slot->SetAmount(amount);
        else
            slot->AmountLabelSetActive(false);
        if (label.first) {
            Localization::DynamicLocalizationBinding binding = *label.first;
            slot->SetDescription(binding, label.second ? *label.second : kNoText);
        }
        // Slots are reused between runs, so a goal without a done state clears the mark explicitly
        // instead of keeping one from an earlier run.
        if (hasDone)
            slot->SetDone(done);
        else
            slot->SetDone(false);
        if (!showAmount)
            slot->AmountLabelSetActive(false);
        return true;
    };
    // An unknown item gives an empty string, which makes fill leave the slot's icon as it is.
    auto spriteOf = [&](const std::string& name) -> std::string {
        const Consumables::ConsumableData* data = _services.ConsumablesData ? _services.ConsumablesData->GetData(name) : nullptr;
        return data ? data->Sprite() : std::string();
    };
    const std::string noIcon;
    if (quest.Enemies > 0 &&
        !fill("enemies", additional ? additional->EnemyIcon() : noIcon, additional ? additional->EnemyQuestLabel() : Label{},
              true, quest.Enemies, false, false))
        return;
    if (quest.Chests > 0 &&
        !fill("chests", additional ? additional->ChestIcon() : noIcon, additional ? additional->ChestQuestLabel() : Label{},
              true, quest.Chests, false, false))
        return;
    // One saved flag covers all pickup rows, so two pickups are marked done together, never one by
    // one. The collect rows below share their own flag in the same way.
    if (quest.Pickups)
        for (const auto& row : *quest.Pickups)
            if (!fill(row.Name, spriteOf(row.Name), additional ? additional->PickupQuestLabel() : Label{}, true, row.Amount,
                      true, steps.PickupsCompleted))
                return;
    if (quest.Collect)
        for (const auto& name : *quest.Collect)
            if (!fill(name, spriteOf(name), additional ? additional->CollectQuestLabel() : Label{}, false, 0, true,
                      steps.CollectCompleted))
                return;
    // Survivors take a single slot without a number, whether the config asks for 1 or 3. Nothing
    // follows, so the result of fill is not needed.
    if (quest.Survivors >= 1)
        fill("survivors", additional ? additional->SurvivorIcon() : noIcon,
             additional ? additional->SurvivorQuestLabel() : Label{}, false, 0, true, steps.SurvivalsCompleted);
}

void ExpeditionsPanelPresenter::TryEnterExpedition(const std::vector<Consumables::RewardAmountConfig>& price,
                                                   const Persistence::PersistenceId& expeditionsId) {
    _onEnterButtonClick.OnNext(Engine::Unit{});
    // Shown Unlocked under Cheat, but a scene no level has would take the price and then not load.
    if (!_services.Expeditions || !_services.Expeditions->HasExpeditionScene(_info.Config.SceneName)) {
        Engine::Log::Error("[Expeditions] Expedition '{}' names the scene '{}', which no level has; it is not entered",
                           _info.Config.LocalizedKey, _info.Config.SceneName);
        return;
    }
    // Without a combat power source the power is 0, so an expedition that needs 10 is refused and
    // one that needs 0 passes.
    const int power = _services.CombatPower ? _services.CombatPower->Value() : 0;
    const bool enoughPower = power >= _info.Config.CombatPower;
    // True only when the consumables service exists, which is why the withdrawal below can use it
    // without another test.
    const bool affordable = _services.Consumables && _services.Consumables->HasEnoughAmount(price);
    if (enoughPower && affordable) {
        // The whole price is checked before this call, and the withdrawal comes before the load.
        _services.Consumables->WithdrawAmount(price, Consumables::TransactionSource(kSourceName, kSourceType), 1.0f);
        _services.Expeditions->LoadExpedition(_index, expeditionsId);
        if (_services.Screens)
            _services.Screens->ForceStopExpeditionSelectionScreen();
        return;
    }
    // Combat power is reported first: a player short of both power and items sees only the power
    // screen.
    if (!enoughPower) {
        if (_services.Screens)
            _services.Screens->ShowCombatPowerRequirementScreen(ScreenOpenType::Auto);
        return;
    }
    // Only the first short row matters, as the loop returns there. If that row is a one-time
    // purchase, no screen opens.
    for (const auto& row : price) {
        if (_services.Consumables && _services.Consumables->HasEnoughAmount(row))
            continue;
        if (!row.OneTimePurchase && _services.Screens)
            _services.Screens->ShowExpeditionGetConsumablesScreen(ScreenOpenType::Auto, _adRuntimeId, expeditionsId, row);
        return;
    }
}

// The advert button is cleared under the same condition that Run used to set it up. Resetting the
// disposable lets Run start afresh; the price and shown state keep their last values.
void ExpeditionsPanelPresenter::Stop() {
    ClearRequiredConsumablePanels();
    ClearQuestItems();
    if (auto* ad = _view.RewardedAdButton(); ad && _services.RewardedAds)
        ad->Clear();
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

// Only returns the slots to the view. Amount subscriptions on them last until the run's disposable
// is disposed.
void ExpeditionsPanelPresenter::ClearRequiredConsumablePanels() { _view.ClearRequredConsumablePanels(); }
void ExpeditionsPanelPresenter::ClearQuestItems() { _view.ClearQuestItemPanels(); }

} // namespace Tarnvale::Gameplay::Expeditions::Ui
