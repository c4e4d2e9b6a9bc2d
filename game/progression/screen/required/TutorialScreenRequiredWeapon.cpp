/*
 * Follows one weapon towards a required level. Run drops the last run's subscriptions and calls
 * ShowRequiredWeapon, which finds the player's weapon, its upgrade and the bench that raises it,
 * then picks the progress or the completed view. From there the bench's time and state and the
 * weapon's stored level drive the panel through handlers kept in _disposable, while ArrowWorkAsync
 * runs beside them under _arrowCts. OnInit has to come first, since the price rows use the
 * consumables service it resolves. Hide ends the handlers, the arrow task and the indicator.
 */
#include "game/progression/screen/required/TutorialScreenRequiredWeapon.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCodecs.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"
#include "game/buildings/upgrade/UpgradeBuildingLevelConfig.h"
#include "game/combat/upgrades/UpgradeConfig.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

bool Met(const Combat::UpgradeFlow& upgrade, int requiredLevel) { return upgrade.GetLevel() >= requiredLevel; }

} // namespace

const Engine::FieldList<TutorialScreenRequiredWeapon::WeaponScreenInfo>& TutorialScreenRequiredWeapon::WeaponScreenInfo::Fields() {
    using S = WeaponScreenInfo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponScreenInfo")
                                                   .Field("Root", &S::Root)
                                                   .Field("LabelText", &S::LabelText)
                                                   .Field("WeaponIcon", &S::WeaponIcon)
                                                   .Field("Checkmark", &S::Checkmark);
    return fields;
}

const Engine::FieldList<TutorialScreenRequiredWeapon>& TutorialScreenRequiredWeapon::Fields() {
    using S = TutorialScreenRequiredWeapon;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TutorialScreenRequiredWeapon")
                                                   .Base(TutorialScreenRequiredItem::Fields())
                                                   .Field("_labelColorSuitable", &S::_labelColorSuitable)
                                                   .Field("_labelColorNotSuitable", &S::_labelColorNotSuitable)
                                                   .Field("_progressInfo", &S::_progressInfo)
                                                   .Field("_completedInfo", &S::_completedInfo);
    return fields;
}

// Copies only the authored colours and views on top of the base. The services, the indicator and
// the arrow's token source belong to one running panel, so the copy starts with them null and
// needs its own OnInit before Run.
TutorialScreenRequiredWeapon::TutorialScreenRequiredWeapon(const TutorialScreenRequiredWeapon& other)
    : TutorialScreenRequiredItem(other), _labelColorSuitable(other._labelColorSuitable),
      _labelColorNotSuitable(other._labelColorNotSuitable), _progressInfo(other._progressInfo),
      _completedInfo(other._completedInfo) {}

// ArrowWorkAsync is detached and holds raw pointers to the bench and the upgrade, so its token is
// cancelled before the source goes away.
TutorialScreenRequiredWeapon::~TutorialScreenRequiredWeapon() {
    if (auto cts = std::move(_arrowCts))
        cts->Cancel();
}

void TutorialScreenRequiredWeapon::OnInit() {
    _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>();
    // The indicator service is optional and checked at each use; the consumables service above is
    // not, because OnItemAdded dereferences it unchecked.
    _offscreenIndicatorsService = Flow()->TryResolve<Indicators::OffscreenIndicatorsService>();
    _offscreenIndicatorId = Flow()->OffscreenIndicatorId();
}

Engine::Observable<Engine::Unit> TutorialScreenRequiredWeapon::OnRequiredItemsButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(Button());
}

void TutorialScreenRequiredWeapon::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    // Comes before the early return, so a task without a required level also drops the handlers of
    // the run before it.
    DisposeDisposable();
    const int required = tutorialInfo.RequiredWeaponLevel();
    if (required <= 0)
        return;
    if (!tutorialInfo.WorldObjectId())
        throw Engine::InvalidOperationException("WeaponTypeId is null");
    // ShowRequiredWeapon adds to _disposable without a check, so the new container must exist
    // before that call. The throw above leaves the root as it was.
    RenewDisposable();
    Root()->SetActive(true);
    ShowRequiredWeapon(required, *tutorialInfo.WorldObjectId());
}

void TutorialScreenRequiredWeapon::ShowRequiredWeapon(int requiredLevel, const World::WorldObjectId& id) {
    // The task's id names a weapon or a weapon type.
    std::shared_ptr<World::WorldObjectId> weaponId;
    for (World::WorldObjectFlow* object : World()->GetObjects()) {
        Combat::WeaponAgent* agent = nullptr;
        if (!dynamic_cast<World::IPlayerFlow*>(object) || !object->TryGet(agent))
            continue;
        // A weapon id is used as it is; a type id becomes the agent's first weapon of that type,
        // or null if there is none. Only the first player object with a WeaponAgent is asked, and
        // a null result ends the method at the upgrade test below.
        weaponId = agent->IsWeaponId(id) ? std::make_shared<World::WorldObjectId>(id) : agent->GetWeaponByTypeFirstOrDefault(id);
        break;
    }
    Combat::UpgradeFlow* upgrade = weaponId ? World()->GetObject<Combat::UpgradeFlow>(*weaponId) : nullptr;
    // Done before any return below, so the previous run's arrow stops even when this one finds no
    // weapon.
    CancelArrow();
    _arrowCts = std::make_unique<Engine::CancellationTokenSource>();
    RenewCts(false);
    if (!upgrade || requiredLevel < 1)
        return;
    TimeProgressActive(false);
    const Combat::WeaponData* weapon = WeaponsData() ? WeaponsData()->GetData(*weaponId) : nullptr;
    // Required levels count from 1 and the list from 0: level 3 reads Levels()[2]. A level past
    // the end of the list gives null, which the icon and indicator code below allows for.
    const Combat::WeaponLevelData* weaponLevelData =
        weapon && static_cast<size_t>(requiredLevel) <= weapon->Levels().size() ? &weapon->Levels()[static_cast<size_t>(requiredLevel - 1)]
                                                                                : nullptr;
    // One below the shown level. With GetLevel() at 2 this is 1, the label further down reads
    // level + 2 = 3, and the price comes from index level + 1 = 2, the third entry.
    const int level = upgrade->GetLevel() - 1;
    if (Met(*upgrade, requiredLevel)) {
        // Set before SetRequiredWeapon, which takes the label colour and the check mark from it. A
        // level already reached needs no handlers, indicator or arrow.
        _isCompleted = true;
        SetRequiredWeapon(requiredLevel, weaponLevelData, _completedInfo);
        return;
    }
    Buildings::UpgradeBuildingFlow* building = nullptr;
    // The bench is matched by the GUID of its weapon id, and the first match wins.
    for (World::WorldObjectFlow* object : World()->GetObjects())
        if (auto* bench = dynamic_cast<Buildings::UpgradeBuildingFlow*>(object); bench && bench->WeaponId() &&
                                                                                 bench->WeaponId()->GetGuid() == weaponId->GetGuid()) {
            building = bench;
            break;
        }
    if (!building || !building->WeaponUpgradeConfig())
        return;
    // The label names the next level, not the goal: at level 2 with 5 required it says 3. The icon
    // still comes from the required level's data.
    SetRequiredWeapon(std::min(requiredLevel, level + 2), weaponLevelData, _progressInfo);
    SetWeaponItems(*upgrade, level + 1);
    if (_offscreenIndicatorsService && _offscreenIndicatorId) {
        _upgradeBuildingOffscreenIndicator = _offscreenIndicatorsService->Add(*_offscreenIndicatorId, building->GetTransform());
        if (_upgradeBuildingOffscreenIndicator && weaponLevelData)
            _upgradeBuildingOffscreenIndicator->SetIcon(weaponLevelData->Sprite());
    }
    SetTime(0.0f, 0.0f);
    // The config is read again on every tick because the bench may have none by then. A tick with
    // time left swaps the price rows for the countdown; ticks at zero, or after the goal is met,
    // change nothing.
    _disposable->Add(building->TimeLeft().Subscribe([this, building, upgrade, requiredLevel](const double& left) {
        const Buildings::UpgradeBuildingLevelConfig* config = building->WeaponUpgradeConfig();
        if (left <= 0.0 || Met(*upgrade, requiredLevel) || !config)
            return;
        ClearItems();
        TimeProgressActive(true);
        SetTime(static_cast<float>(left), config->Duration());
    }));
    _disposable->Add(building->State().Subscribe([this, requiredLevel, weaponLevelData](const Buildings::UpgradeBuildingStates& state) {
        if (state != Buildings::UpgradeBuildingStates::Done)
            return;
        // Not completed yet: the raise still waits to be collected.
        TimeProgressActive(false);
        ClearItems();
        // _isCompleted is still false here, so the completed view appears in the unsuitable colour
        // and without its check mark until the stored level reaches the goal.
        SetRequiredWeapon(requiredLevel, weaponLevelData, _completedInfo);
    }));
    // Reacts to a collected raise. Below the goal it moves on to the next one: a stored level of 1
    // shows the price at index 2 and the label 3. At the goal it drops the indicator and marks the
    // panel completed.
    _disposable->Add(upgrade->StoredLevelProperty().Subscribe([this, building, upgrade, requiredLevel, weaponLevelData](const int& stored) {
        ClearItems();
        if (!Met(*upgrade, requiredLevel)) {
            // Collecting raises the level while the bench is still Done: its rows wait for Idle.
            if (building->GetState() == Buildings::UpgradeBuildingStates::Done)
                return;
            SetWeaponItems(*upgrade, stored + 1);
            SetRequiredWeapon(std::min(requiredLevel, stored + 2), weaponLevelData, _progressInfo);
            return;
        }
        RemoveIndicator();
        _isCompleted = true;
        SetRequiredWeapon(requiredLevel, weaponLevelData, _completedInfo);
    }));
    // The level is checked at each click, so the button stops moving the camera once the goal is
    // met, although this handler stays subscribed until the container is disposed.
    _disposable->Add(OnRequiredItemsButtonClickAsObservable().Subscribe([this, building, upgrade, requiredLevel](const Engine::Unit&) {
        if (!Met(*upgrade, requiredLevel))
            ScreenFocus()->FocusTarget(building->GetTransform());
    }));
    if (!Met(*upgrade, requiredLevel))
        ArrowWorkAsync(building, upgrade, requiredLevel, _arrowCts->Token()).Forget();
}

// Switches both views off and then the given one on, so the two are not shown together. It also
// turns the countdown off, so a caller that wants the countdown must enable it afterwards.
void TutorialScreenRequiredWeapon::SetRequiredWeapon(int level, const Combat::WeaponLevelData* weaponLevelData, WeaponScreenInfo& info) {
    _progressInfo.Root->SetActive(false);
    _completedInfo.Root->SetActive(false);
    info.Root->SetActive(true);
    TimeProgressActive(false);
    if (level < 1)
        return;
    if (info.WeaponIcon)
        info.WeaponIcon->SetSpriteName(weaponLevelData ? weaponLevelData->Sprite() : std::string());
    info.LabelText->SetColor(_isCompleted ? _labelColorSuitable : _labelColorNotSuitable);
    // The mark belongs to the completed view whichever view is passed in, so showing progress also
    // updates it.
    if (_completedInfo.Checkmark)
        _completedInfo.Checkmark->SetActive(_isCompleted);
    // The authored label is the format, kept from its first use.
    if (info.LabelTextFormat.empty())
        info.LabelTextFormat = info.LabelText->GetText();
    // Works on a copy, since replacing inside the stored format would lose the placeholder for the
    // next level. "Lv {0}" with level 3 becomes "Lv 3"; a format without a placeholder is shown
    // unchanged.
    std::string text = info.LabelTextFormat;
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(level));
    info.LabelText->SetText(text);
}

void TutorialScreenRequiredWeapon::SetWeaponItems(const Combat::UpgradeFlow& upgrade, int level) {
    const auto& levels = upgrade.Config().Upgrade().Levels();
    // An index past the last entry means there is no further raise to pay for: with 5 entries,
    // index 5 clears the rows.
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        ClearItems();
        return;
    }
    ShowRows();
    SetItems(levels[static_cast<size_t>(level)].Price());
}

void TutorialScreenRequiredWeapon::OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                                               const Consumables::RewardAmountConfig& entry) {
    // Keeps the row in step with the stock: a price of 50 with 30 in stock is unmet and lacks 20.
    // The view and the entry are captured by reference, so both must outlive this subscription. It
    // goes to ItemDisposable rather than _disposable because rows change within a run.
    if (data)
        ItemDisposable().Add(_consumablesService->GetAmountProp(*data->Id()).Subscribe([&view, &entry](const int& stock) {
            ShowItemState(view, stock >= entry.Amount, entry.Amount - stock);
        }));
}

// An attack target that yields the consumable takes precedence. Only without one is a building
// that crafts it looked up by name, and with neither the click does nothing.
void TutorialScreenRequiredWeapon::OnItemClick(const Consumables::ConsumableData& data) {
    if (FocusAttackTarget(data, true))
        return;
    Engine::Transform* building = FindCraftBuilding(data.Name());
    if (!building)
        return;
    ShowArrowTargetAsync(building, UI_ARROW_OFFSET_BUILDING_Y).Forget();
    ScreenFocus()->FocusTarget(building);
}

// Shows the arrow until the player enters the bench's zone, hides it while they stay, and starts
// over when they leave with the level still short. The highlight component is held as a shared
// pointer for the whole task, so it can still hide the arrow after a cancellation.
Engine::Task<> TutorialScreenRequiredWeapon::ArrowWorkAsync(Buildings::UpgradeBuildingFlow* building, Combat::UpgradeFlow* upgrade,
                                                           int requiredLevel, Engine::CancellationToken ct) {
    Buildings::UpgradeBuildingInteractable* zone = nullptr;
    building->TryGet(zone);
    std::shared_ptr<IHighlightInfoComponent> highlight = HighlightInfoComponentShared();
    if (!zone || !highlight)
        co_return;
    while (!Met(*upgrade, requiredLevel)) {
        co_await Engine::Yield(ct);
        Indicators::IArrowHandle* arrow = highlight->ShowTargetArrow(building->GetTransform(), UI_ARROW_OFFSET_BUILDING_Y);
        try {
            // A cancelled wait leaves by exception, so the arrow is hidden here as well and the
            // exception passed on to end the task.
            co_await Engine::FirstAsync(zone->OnEnterInteractAsObservable(), ct);
        } catch (...) {
            highlight->HideTargetArrow(arrow);
            throw;
        }
        highlight->HideTargetArrow(arrow);
        co_await Engine::FirstAsync(zone->OnExitInteractAsObservable(), ct);
    }
}

void TutorialScreenRequiredWeapon::RemoveIndicator() {
    // The pointer is cleared before the removal, so reaching the level and then hiding the panel
    // removes the indicator once.
    if (auto* indicator = std::exchange(_upgradeBuildingOffscreenIndicator, nullptr); indicator && _offscreenIndicatorsService)
        _offscreenIndicatorsService->Remove(indicator);
}

void TutorialScreenRequiredWeapon::CancelArrow() {
    // Moving the source out leaves _arrowCts null, which makes a second call harmless.
    if (auto cts = std::move(_arrowCts)) {
        cts->Cancel();
        cts->Dispose();
    }
}

void TutorialScreenRequiredWeapon::Hide() {
    ClearItems();
    RemoveIndicator();
    Root()->SetActive(false);
    CancelArrow();
    CancelCts();
    DisposeDisposable();
    // The code here otherwise only sets this to true, so without the reset the next run would show
    // an unmet level in the completed colour.
    _isCompleted = false;
}

} // namespace Tarnvale::Gameplay::Tutorial
