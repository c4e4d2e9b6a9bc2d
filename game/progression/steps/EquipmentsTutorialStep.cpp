/*
 * Two tutorial routines, one that leads the player through an equipment upgrade and one that waits
 * for a door to open. The upgrade routine first waits until the next level is affordable, then
 * moves an arrow from the inventory button to the equipment's slot and on to the upgrade button,
 * waiting for the matching panel at each stop. It finishes on the equipment's level, not on a
 * button press. A local Walkthrough object records what was changed on the HUD and restores it
 * when the coroutine ends, so temporary HUD changes should go through it.
 */
#include "game/progression/steps/EquipmentsTutorialStep.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/combat/equipment/EquipmentConfig.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

/// What the walkthrough changes on the HUD and the inventory, each undone when it ends by any
/// way out: the input block, the hider, the raised canvases, the locked panel buttons and the
/// current screen arrow. Objects the level destroyed meanwhile are left alone.
class EquipmentsTutorialStep::Walkthrough {
public:
    explicit Walkthrough(EquipmentsTutorialStep& step) : _step(&step), _stepHandle(step.GetHandle()) {}
    ~Walkthrough() {
        // `_step` is a raw pointer that HideArrow dereferences, so the handle has to be checked
        // before any cleanup.
        if (_stepHandle.IsDestroyed())
            return;
        HideArrow();
        Lower();
        // A null panel means the one remembered from an earlier call. If nothing was locked, the
        // call changes nothing.
        LockPanel(nullptr, false);
        if (Engine::GameObject* hider = _hider.Get())
            hider->SetActive(false);
        if (_input)
            _input->Dispose();
    }
    Walkthrough(const Walkthrough&) = delete;
    Walkthrough& operator=(const Walkthrough&) = delete;

    // The returned object holds the block until the destructor disposes of it, so input stays
    // blocked through all stops of the walkthrough, even after the hider is switched off.
    void BlockInput() { _input = _step->BlockPlayerInput(); }
    void Hider(Engine::GameObject* hider, bool on) {
        if (!hider)
            return;
        hider->SetActive(on);
        // Switching the hider off also forgets it, so the destructor acts only on a hider this
        // object left on.
        _hider = on ? hider->GetHandle() : Engine::Handle<Engine::GameObject>();
    }
    /// One screen arrow at a time, over `target`, and the target's own canvas raised above the hider.
    void Point(Engine::Component* target, float offsetY) {
        // The old arrow goes first, because `_arrow` has room for one and overwriting it would
        // leave the earlier arrow with nobody to hide it. A null target therefore just clears the
        // arrow.
        HideArrow();
        if (!target)
            return;
        if (IHighlightInfoComponent* highlight = _step->HighlightInfoComponent())
            _arrow = highlight->ShowTargetUiArrow(target->GetTransform(), offsetY, true);
        // Authored switched off: a canvas on while its widget is made outside the HUD would
        // take the whole screen as a root canvas does.
        if (auto* canvas = target->GetGameObject()->GetComponent<Engine::Canvas>()) {
            // The enabled state must be saved before the next line changes it. Point does not
            // lower earlier canvases, so call Lower before pointing at the same target again: a
            // second entry would record the canvas as already on, and Lower would leave it on.
            _raised.push_back({canvas->GetHandleAs<Engine::Canvas>(), canvas->Enabled()});
            canvas->SetEnabled(true);
            canvas->SetOverrideSorting(true);
        }
    }
    void Lower() {
        // Canvases destroyed in the meantime yield null and are skipped. Clearing the list
        // afterwards makes a repeated call harmless, which the destructor relies on.
        for (auto& [handle, wasEnabled] : _raised)
            if (Engine::Canvas* raised = handle.Get()) {
                raised->SetOverrideSorting(false);
                raised->SetEnabled(wasEnabled);
            }
        _raised.clear();
    }
    void HideArrow() {
        // The member is emptied before the arrow is hidden, so a second call finds null and
        // returns. WorkAsync, Point and the destructor can each call this without tracking who was
        // first.
        Indicators::IArrowHandle* arrow = std::exchange(_arrow, nullptr);
        if (!arrow)
            return;
        if (IHighlightInfoComponent* highlight = _step->HighlightInfoComponent())
            highlight->HideTargetUIArrow(arrow, true);
    }
    /// The panel's close and background buttons made non-interactive, or usable again.
    void LockPanel(Inventory::EquipmentUpgradePanel* panel, bool locked) {
        if (panel)
            _panel = panel->GetHandleAs<Inventory::EquipmentUpgradePanel>();
        Inventory::EquipmentUpgradePanel* held = _panel.Get();
        // Acts only on a change of state, so it can be called on every poll. Without a live panel
        // `_locked` keeps its value, and a later call with a panel still applies the lock.
        if (!held || _locked == locked)
            return;
        _locked = locked;
        if (Engine::Button* close = held->CloseButton())
            close->SetInteractable(!locked);
        if (Engine::Button* background = held->BackgroundButton())
            background->SetInteractable(!locked);
    }

private:
    EquipmentsTutorialStep* _step;
    // Tells the destructor whether `_step` still points to a living step.
    Engine::Handle<Engine::Component> _stepHandle;
    std::shared_ptr<Engine::IDisposable> _input;
    Engine::Handle<Engine::GameObject> _hider;
    /// Each raised canvas and whether it was on before.
    std::vector<std::pair<Engine::Handle<Engine::Canvas>, bool>> _raised;
    Engine::Handle<Inventory::EquipmentUpgradePanel> _panel;
    bool _locked = false;
    Indicators::IArrowHandle* _arrow = nullptr;
};

const Engine::FieldList<EquipmentsTutorialStep>& EquipmentsTutorialStep::Fields() {
    using S = EquipmentsTutorialStep;
    // Only authored members are listed; the services arrive through Construct.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EquipmentsTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_equipmentId", &S::_equipmentId)
                                                   .Field("_requiredUpgradeLevel", &S::_requiredUpgradeLevel)
                                                   .Field("_info", &S::_info);
    return fields;
}

void EquipmentsTutorialStep::Construct(std::shared_ptr<Combat::EquipmentsService> equipmentsService,
                                       std::shared_ptr<Hud::GameplayScreen> gameplayScreen,
                                       std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                                       std::shared_ptr<Combat::EquipmentsData> equipmentsData,
                                       std::shared_ptr<Core::IConfigsService> configs) {
    // WorkAsync and CheckUpgrade use the screen, presenter and equipment service without a null
    // check, so Construct must have run before the sub-step starts.
    _equipmentsService = std::move(equipmentsService);
    _gameplayScreen = std::move(gameplayScreen);
    _gameplayScreenPresenter = std::move(gameplayScreenPresenter);
    _equipmentsData = std::move(equipmentsData);
    _configs = std::move(configs);
}

void EquipmentsTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &EquipmentsTutorialStep::Construct, resolver);
}

std::vector<TutorialSubStep> EquipmentsTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return WorkAsync(ct); }};
}

const World::WorldObjectId* EquipmentsTutorialStep::EquipmentId() const {
    return _equipmentId && _equipmentId->Id() ? _equipmentId->Id().get() : nullptr;
}

bool EquipmentsTutorialStep::CheckUpgrade() const {
    // A goal of -1 or lower is met even by equipment that is not owned, so no id is needed. With a
    // goal of 0, level -1 fails and level 0 passes, which makes owning the equipment the whole
    // task.
    if (_requiredUpgradeLevel <= -1)
        return true;
    if (!_equipmentId || !_equipmentId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _equipmentId is not set.");
    // The downcast is unchecked and depends on the asset holding an EquipmentId.
    const auto* id = static_cast<const Combat::EquipmentId*>(_equipmentId->Id().get());
    return _equipmentsService->GetEquipmentLevel(*id).Value() >= _requiredUpgradeLevel;
}

bool EquipmentsTutorialStep::CanPayNextLevel() const {
    // Dereferences `_equipmentId` without a check. Callers must run CheckUpgrade first and go on
    // only if it returns false, since it throws when the id is unset.
    const auto* id = static_cast<const Combat::EquipmentId*>(_equipmentId->Id().get());
    const Combat::EquipmentData* data = _equipmentsData ? _equipmentsData->GetData(*id) : nullptr;
    if (!data || !_configs)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the equipment catalogue has no '" +
                                                id->StringValue() + "'.");
    // Not owned yet, the inventory shows no slot to upgrade (nor, without its equipment, the button).
    const int level = _equipmentsService->GetEquipmentLevel(*id).Value();
    if (level < 0)
        return false;
    const auto config = Core::ConfigsServiceExtension::Get<Combat::EquipmentConfig>(*_configs, data->ConfigId());
    // The price asked for is that of the level after the current one: at level 2 the check is for
    // level 3, even if the goal is higher.
    return _equipmentsService->HasEnoughConsumables(config, level + 1);
}

Engine::Task<> EquipmentsTutorialStep::WorkAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    if (CheckUpgrade())
        co_return;
    ShowScreen(_info, nullptr, true, nullptr);
    // Without the equipment or the price the player gets them first, free to move.
    auto payable = [this] { return CheckUpgrade() || CanPayNextLevel(); };
    co_await Engine::WaitUntil(payable, ct);
    // The wait ends for either of two reasons, and only this second check tells them apart. If the
    // level is already there, the HUD is left untouched.
    if (CheckUpgrade())
        co_return;

    const std::string equipmentId = _equipmentId->Id()->StringValue();
    // Created after the wait so that input stays free until then. From here on an exception or a
    // cancellation also passes through its destructor.
    Walkthrough walkthrough(*this);
    walkthrough.BlockInput();
    walkthrough.Hider(_gameplayScreen->HiderScreen(), true);
    // The cast comes before the division, so a value of 50 gives 2.5.
    const float offsetY = static_cast<float>(_info.ArrowPositionY()) / 20.0f;

    Inventory::PlayerInventoryPresenter* inventory = _gameplayScreenPresenter->PlayerInventoryPresenter();
    if (!inventory)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the HUD has no inventory.");
    walkthrough.Point(_gameplayScreen->InventoryButton(), offsetY);
    // Running alone is not enough, because the code after the wait dereferences Screen().
    auto inventoryOpen = [inventory] { return inventory->IsRunning() && inventory->Screen(); };
    co_await Engine::WaitUntil(inventoryOpen, ct);
    walkthrough.HideArrow();
    HideScreen();
    // The inventory button drops back to its normal sorting before the slot is raised, so only the
    // current target stands above the hider.
    walkthrough.Lower();

    Inventory::PlayerInventoryPanel* panel = inventory->Screen()->GetPlayerInventoryPanel();
    Inventory::EquipmentUpgradePanel* upgrade = panel ? panel->GetEquipmentUpgradePanel() : nullptr;
    if (!upgrade)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the inventory has no upgrade panel.");
    walkthrough.Point(&panel->GetSlotItem(equipmentId), offsetY);
    auto upgradeOpen = [upgrade] { return upgrade->IsRunning(); };
    co_await Engine::WaitUntil(upgradeOpen, ct);
    // The hider is no longer needed once the upgrade panel is open, but input stays blocked until
    // the walkthrough ends.
    walkthrough.Hider(_gameplayScreen->HiderScreen(), false);
    walkthrough.HideArrow();
    walkthrough.Lower();

    walkthrough.Point(upgrade->UpgradeButton(), offsetY);
    // Locked only while the panel shows this equipment: another one's panel closes as usual.
    auto upgraded = [this, upgrade, &walkthrough, &equipmentId] {
        // Runs on every poll, so the lock follows the panel: it is released when the panel closes
        // or shows another equipment, and returns when this one is shown again. A lock still held
        // at the end is undone by the destructor.
        walkthrough.LockPanel(upgrade, upgrade->IsRunning() && upgrade->ShownId() == equipmentId);
        return CheckUpgrade();
    };
    co_await Engine::WaitUntil(upgraded, ct);
}

// ---- Door ---------------------------------------------------------------------------------

const Engine::FieldList<DoorTutorialStep>& DoorTutorialStep::Fields() {
    using S = DoorTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DoorTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_doorFlowId", &S::_doorFlowId)
                                                   .Field("_info", &S::_info);
    return fields;
}

const World::WorldObjectId* DoorTutorialStep::DoorId() const {
    return _doorFlowId && _doorFlowId->Id() ? _doorFlowId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> DoorTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The token is copied into the lambda, and the door is looked up only when the sub-step runs.
    return {[this, ct] { return PuzzleStepAsync(ct); }};
}

Engine::Task<> DoorTutorialStep::PuzzleStepAsync(Engine::CancellationToken ct) {
    if (!_doorFlowId || !_doorFlowId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _doorFlowId is not set.");
    Expeditions::DoorFlow* door = co_await GetObjectAsync<Expeditions::DoorFlow>(_doorFlowId->Id(), ct);
    // Sent after the door has been found, so a step still waiting for its door has not reported a
    // start. A door that is already open still reports one.
    SendStepStartAnalytics(&_info);
    // A door stays open for good: a later run passes it without showing its task or a banner.
    if (door->IsComplete())
        co_return;
    ShowScreen(_info, nullptr, false, nullptr);
    // The result of FocusTargetAsync is not awaited, so the routine goes straight on to watching
    // the door.
    if (_info.FocusOnStart())
        FocusTargetAsync(door->GetTransform());
    SetFocusTarget(door->GetTransform());
    // Polls the door's own state, so it does not matter what opened it.
    auto open = [door] { return door->IsComplete(); };
    co_await Engine::WaitUntil(open, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
