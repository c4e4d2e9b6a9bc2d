/*
 * Drives a puzzle with two sets of cables, green and blue, each with a lift and an enemy wave, and
 * a door with a final wave behind it. OnInit checks the authoring, darkens the look and pauses the
 * colour spawners, so it must precede Execute and Result. Popup presses only set IsConnected on a
 * cable; the loop in Execute polls that flag, lights cables and opens a lift once its set is
 * complete. When both waves are dead, SpawnExecute plays the door scene. Result applies the
 * finished look without the cut-ins.
 */
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/expeditions/puzzles/PuzzleLighting.h"
#include "game/expeditions/puzzles/PuzzleWave.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

using GEDW = PuzzleGeneratorsElevatorDoorWork;
using DoorStates = GeneratorsElevatorDoorStates;

// One trigger name serves both lift animators and the door animator, so each of their controllers
// needs a trigger called Open.
const int GEDW::Open = Engine::Animator::StringToHash("Open");

// Looks the component up on each call and keeps nothing. OnInit passes the results through
// CheckSlots before the first Relight.
Engine::MeshRenderer* GEDW::CableInfo::CableRenderer() const {
    return CableObject ? CableObject->GetGameObject()->GetComponent<Engine::MeshRenderer>() : nullptr;
}

// Copies authored members only. Services, subscriptions, popup and State are left to their
// defaults, and the scene pointers still refer to the source's objects until OnCopied runs.
GEDW::PuzzleGeneratorsElevatorDoorWork(const PuzzleGeneratorsElevatorDoorWork& other)
    : PuzzleWorkBase(other), _greenCableInfos(other._greenCableInfos), _greenMaterial(other._greenMaterial),
      _greenActivateRenderers(other._greenActivateRenderers), _greenElevatorAnimator(other._greenElevatorAnimator),
      _camTargetGreen(other._camTargetGreen), _greenEnemySpawner(other._greenEnemySpawner), _greenDisabledObjects(other._greenDisabledObjects),
      _blueCableInfos(other._blueCableInfos), _blueMaterial(other._blueMaterial), _blueActivateRenderers(other._blueActivateRenderers),
      _blueElevatorAnimator(other._blueElevatorAnimator), _camTargetBlue(other._camTargetBlue), _blueEnemySpawner(other._blueEnemySpawner),
      _blueDisabledObjects(other._blueDisabledObjects), _disabledMaterial(other._disabledMaterial), _doorRenderer(other._doorRenderer),
      _doorAnimator(other._doorAnimator), _camTarget01(other._camTarget01), _camTarget02(other._camTarget02),
      _enemySpawner(other._enemySpawner), _enemyMovePoints(other._enemyMovePoints), _disabledSceneObjects(other._disabledSceneObjects),
      _popupLabelText(other._popupLabelText), _labelText(other._labelText), _targetViews(other._targetViews) {
    // IsConnected is progress, yet it sits inside the authored cable structs and so came along
    // with the lists. Without the reset, a copy made in the middle of a puzzle would start with
    // repaired cables.
    for (auto* list : {&_greenCableInfos, &_blueCableInfos})
        for (auto& cable : *list)
            cable.IsConnected = false;
}

void GEDW::SetParts(Parts parts) {
    // The Colour is passed by value, so this relies on its members being references: the
    // assignments have to land in the work's own green or blue fields. The same holds for the
    // loops over Green() and Blue() elsewhere.
    auto take = [](ColourParts& from, Colour to) {
        to.cables = std::move(from.cableInfos);
        to.material = std::move(from.material);
        to.renderers = std::move(from.activateRenderers);
        to.lift = from.elevatorAnimator;
        to.camTarget = from.camTarget;
        to.spawner = from.enemySpawner;
        to.disabledObjects = std::move(from.disabledObjects);
    };
    take(parts.green, Green());
    take(parts.blue, Blue());
    _disabledMaterial = std::move(parts.disabledMaterial);
    _doorRenderer = std::move(parts.doorRenderer);
    _doorAnimator = parts.doorAnimator;
    _camTarget01 = parts.camTarget01;
    _camTarget02 = parts.camTarget02;
    _enemySpawner = parts.enemySpawner;
    _enemyMovePoints = std::move(parts.enemyMovePoints);
    _disabledSceneObjects = std::move(parts.disabledSceneObjects);
    _popupLabelText = std::move(parts.popupLabelText);
    _targetViews = std::move(parts.targetViews);
}

void GEDW::OnInit() {
    PuzzleWorkBase::OnInit();
    const std::string name = WorkName();
    // Throws, so a failed check ends Init before a cable is turned, a material changed or a
    // spawner paused. Keep new checks above that second half.
    auto refuse = [&name](const std::string& what) { throw Engine::InvalidOperationException("Puzzle work '" + name + "': " + what); };
    for (Colour colour : {Green(), Blue()}) {
        const std::string field = std::string("_") + colour.name;
        if (!colour.spawner)
            refuse(field + "EnemySpawner is missing.");
        // Its pause and lifetime limit are read below: a spawner initialised later would undo them.
        if (!colour.spawner->IsInited())
            refuse(field + "EnemySpawner '" + colour.spawner->ObjectName() + "' is initialised after the puzzle: give it a lower _order.");
        // The work leaves the colour spawners running and waits for them to run empty.
        if (colour.spawner->Config().MaxInLifetimeCount < 1)
            refuse(field + "EnemySpawner '" + colour.spawner->ObjectName() + "' has no lifetime limit (MaxInLifetimeCount): its wave would never end.");
        std::vector<Engine::MeshRenderer*> cables;
        for (size_t c = 0; c < colour.cables.size(); ++c) {
            if (!colour.cables[c].CableObject)
                refuse(field + "CableInfos[" + std::to_string(c) + "] has no CableObject.");
            cables.push_back(colour.cables[c].CableRenderer());
        }
        PuzzleLighting::CheckSlots(cables, name, (field + "CableInfos").c_str());
        PuzzleLighting::CheckSlots(colour.renderers, name, (field + "ActivateRenderers").c_str());
    }
    if (!_enemySpawner)
        refuse("_enemySpawner is missing.");
    if (!_doorAnimator)
        refuse("_doorAnimator is missing.");
    PuzzleLighting::CheckSlots(_doorRenderer, name, "_doorRenderer", kDoorSlots);
    // GetTarget falls back on this list when a state has no cable or enemy to point at, so each of
    // the six states must have an entry with a target.
    for (auto state : {DoorStates::None, DoorStates::Green, DoorStates::GreenEnemies, DoorStates::Blue, DoorStates::BlueEnemies, DoorStates::FinalEnemies}) {
        const bool found = std::any_of(_targetViews.begin(), _targetViews.end(),
                                       [state](const GeneratorElevatorDoorView& view) { return view.State == state && view.Target; });
        if (!found)
            refuse("_targetViews has no target for state " + std::to_string(static_cast<int>(state)) + ".");
    }
    // These services are optional: _world is tested before use here, and the others are handed on
    // as raw pointers that may be null.
    _cameraTargetingService = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _world = Flow()->TryResolve<World::WorldObjectsService>();
    _gameplayScreenPresenter = Flow()->TryResolve<Hud::GameplayScreenPresenter>();

    for (Colour colour : {Green(), Blue()}) {
        for (auto& cable : colour.cables) {
            // The cable goes to its broken yaw first, then the authored angles decide whether it
            // counts as connected. StartAngle 270 with Angle -90 differs by a full 360, so that
            // cable starts out connected.
            cable.CableObject->SetLocalEulerAngles({0.0f, cable.StartAngle, 0.0f});
            // Authored already in place: nothing to repair.
            cable.IsConnected = PuzzleElevatorGeneratorsWork::SameAngle(cable.StartAngle, cable.Angle);
            PuzzleLighting::Relight(cable.CableRenderer(), _disabledMaterial);
        }
        PuzzleLighting::Relight(colour.renderers, _disabledMaterial);
        // Puts the colour spawner's saved value back to zero, so that what an earlier visit stored
        // does not count against this one. The final _enemySpawner is left as it is. Needs both
        // the level storage and a spawner id.
        if (auto level = LevelPersistenceService(); level && colour.spawner->Id())
            Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *colour.spawner->Id())
                ->SetValue(0);
        // Holds the wave back until Execute or Result lifts the pause.
        colour.spawner->Pause(true);
    }
    SetDoorLook(_disabledMaterial, _disabledMaterial);
}

// The interaction handlers capture this and pointers into the cable lists, so they are disposed
// before anything they use is dropped. There is nothing to dispose when Execute never ran or has
// already passed its cable stage.
void GEDW::OnClear() {
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    _popup.Reset();
    _gameplayScreenPresenter.reset();
    _cameraTargetingService.reset();
    _playerInputService.reset();
    _world.reset();
    PuzzleWorkBase::OnClear();
}

// Slot 1 carries green and slot 2 blue; slot 0 keeps its authored material. OnInit checks the door
// renderers against kDoorSlots so that both slots exist here.
void GEDW::SetDoorLook(const std::shared_ptr<Engine::Material>& green, const std::shared_ptr<Engine::Material>& blue) {
    PuzzleLighting::Relight(_doorRenderer, green, 1);
    PuzzleLighting::Relight(_doorRenderer, blue, 2);
}

// True for an empty list: a colour authored without cables counts as complete on the first pass of
// Execute, and its lift opens at once.
bool GEDW::AllConnected(const std::vector<CableInfo>& cables) {
    return std::all_of(cables.begin(), cables.end(), [](const CableInfo& cable) { return cable.IsConnected; });
}

// Lights the unbroken run from the start of the list, as if power came in at the first cable. With
// connected states yes, no, yes only the first is lit; the third has turned but stays dark until
// the second is connected, and then both light up.
void GEDW::LightPrefix(std::vector<CableInfo>& cables, const std::shared_ptr<Engine::Material>& material) {
    for (auto& cable : cables) {
        if (!cable.IsConnected)
            break;
        PuzzleLighting::Relight(cable.CableRenderer(), material);
    }
}

// Called on each pass of Execute while the colour is unfinished, so objects already inactive are
// skipped and an enemy is paused only when it is first hidden. SpawnElevatorExecute undoes both
// steps.
void GEDW::HideWave(Combat::EnemySpawnerFlow& spawner) {
    for (auto* object : spawner.Objects()) {
        if (!object || !object->GetGameObject()->ActiveSelf())
            continue;
        object->GetGameObject()->SetActive(false);
        if (auto* work = object->Get<Combat::EnemyWork>())
            work->Pause(true);
    }
}

// Prefers something concrete for the current state: the first unconnected cable, or the first
// object of the wave. None and FinalEnemies have no such case and go straight to the authored
// views, as does a state whose search finds nothing.
Engine::Transform* GEDW::GetTarget() const {
    auto firstBroken = [](const std::vector<CableInfo>& cables) -> Engine::Transform* {
        for (const auto& cable : cables)
            if (!cable.IsConnected)
                return cable.CableObject;
        return nullptr;
    };
    // Looks at the front entry only. An empty list or a null front gives null, which leads to the
    // authored fallback.
    auto firstLive = [](const Combat::EnemySpawnerFlow* spawner) -> Engine::Transform* {
        return spawner && !spawner->Objects().empty() && spawner->Objects().front() ? spawner->Objects().front()->GetTransform() : nullptr;
    };
    Engine::Transform* target = nullptr;
    switch (State) {
    case DoorStates::Green: target = firstBroken(_greenCableInfos); break;
    case DoorStates::GreenEnemies: target = firstLive(_greenEnemySpawner); break;
    case DoorStates::Blue: target = firstBroken(_blueCableInfos); break;
    case DoorStates::BlueEnemies: target = firstLive(_blueEnemySpawner); break;
    default: break;
    }
    if (target)
        return target;
    for (const auto& view : _targetViews)
        if (view.State == State)
            return view.Target;
    // Init refuses a list without an entry for every state.
    return nullptr;
}

Gameplay::Ui::SimplePopupScreen* GEDW::SimplePopupScreen() const { return _popup.Screen(); }

void GEDW::ShowPopup(CableInfo& cable) {
    if (!cable.Interactable)
        return;
    // The button keeps a pointer to the list element, so the cable vectors must not grow, shrink
    // or be replaced while a popup can be open.
    CableInfo* c = &cable;
    _popup.Show(_gameplayScreenPresenter.get(), cable.Interactable->GetTransform(), _labelText, _popupLabelText,
                [this, c] { ConnectCable(*c); });
}

// Changes the yaw and the flag but no material. The loop in Execute sees the flag on a later pass
// and lights the cable, provided those before it in the list are connected too.
void GEDW::ConnectCable(CableInfo& cable) {
    cable.CableObject->SetLocalEulerAngles({0.0f, cable.Angle, 0.0f});
    HidePopup();
    cable.IsConnected = true;
}

void GEDW::HidePopup() { _popup.Hide(); }

// Needs _disposable, which Execute creates before calling this. A cable without an Interactable
// gets no handlers and so never offers the popup.
void GEDW::CheckColour(Colour colour) {
    for (auto& cable : colour.cables) {
        if (!cable.Interactable)
            continue;
        CableInfo* c = &cable;
        // IsConnected is read when the event arrives, not when subscribing, so a repaired cable
        // stops offering its popup although the subscription lives on.
        _disposable->Add(cable.Interactable->OnInteractAsObservable().Subscribe([this, c](Interaction::IInteractAgent* const&) {
            if (!c->IsConnected)
                ShowPopup(*c);
        }));
        // ConnectCable has already hidden the popup of a repaired cable. Leaving such a cable must
        // not hide again, since the shared popup may by then be showing for another one.
        _disposable->Add(cable.Interactable->OnExitInteractAsObservable().Subscribe([this, c](Interaction::IInteractAgent* const&) {
            if (!c->IsConnected)
                HidePopup();
        }));
    }
}

// Three stages: let both waves spawn and hide them, poll the cables until both lifts have opened,
// then wait for the waves to die and play the door scene. PuzzleFlow marks the puzzle solved only
// after its sequence has run through, so returning early would finish this work too soon.
Engine::Task<> GEDW::Execute(Engine::CancellationToken ct) {
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    Combat::EnemySpawnerFlow* green = _greenEnemySpawner;
    Combat::EnemySpawnerFlow* blue = _blueEnemySpawner;
    green->Pause(false);
    blue->Pause(false);
    // Waits for the first enemies so that there is a wave to hide. The IsMaxDiedEnemies half ends
    // the wait for a spawner that has used up its enemies and would never show a live one.
    co_await Engine::WaitUntil([green] { return green->IsMaxDiedEnemies() || PuzzleWave::HasLive(*green); }, ct);
    co_await Engine::WaitUntil([blue] { return blue->IsMaxDiedEnemies() || PuzzleWave::HasLive(*blue); }, ct);
    HideWave(*green);
    HideWave(*blue);
    CheckColour(Green());
    CheckColour(Blue());

    bool greenFinished = false;
    bool blueFinished = false;
    while (!greenFinished || !blueFinished) {
        // Complete means the cables are done, finished means the lift has been started. Both
        // colours are sampled before the awaits below, so a green cable connected while the blue
        // lift opens counts from the next pass.
        const bool blueComplete = blueFinished || AllConnected(_blueCableInfos);
        const bool greenComplete = greenFinished || AllConnected(_greenCableInfos);
        // The spawners stay unpaused: an enemy spawned after the first ones waits hidden too.
        if (!blueFinished)
            HideWave(*blue);
        if (!greenFinished)
            HideWave(*green);
        if (!blueComplete) {
            // A running green fight keeps its own state; once that wave is dead, the state moves
            // to Blue. While both colours are unfinished, Blue set here is overwritten by Green
            // further down before the next await, so guidance leads to the green cables first.
            if (State != DoorStates::BlueEnemies && !(State == DoorStates::GreenEnemies && PuzzleWave::HasLive(*green)))
                State = DoorStates::Blue;
            LightPrefix(_blueCableInfos, _blueMaterial);
        } else if (!blueFinished) {
            // The cable connected last would otherwise keep the dark look.
            LightPrefix(_blueCableInfos, _blueMaterial);
            PuzzleLighting::Relight(_blueActivateRenderers, _blueMaterial);
            State = DoorStates::BlueEnemies;
            // Stops later passes from hiding the enemies this lift is about to release, and from
            // opening the lift a second time.
            blueFinished = true;
            co_await SpawnElevatorExecute(_blueElevatorAnimator, _camTargetBlue, blue, _blueDisabledObjects, ct);
        }
        if (!greenComplete) {
            // Mirror of the blue rule: with blue finished and its wave alive, the state stays
            // BlueEnemies, and it turns to Green when the last of them dies.
            if (State != DoorStates::GreenEnemies && !(State == DoorStates::BlueEnemies && PuzzleWave::HasLive(*blue)))
                State = DoorStates::Green;
            LightPrefix(_greenCableInfos, _greenMaterial);
        } else if (!greenFinished) {
            // The cable connected last would otherwise keep the dark look.
            LightPrefix(_greenCableInfos, _greenMaterial);
            PuzzleLighting::Relight(_greenActivateRenderers, _greenMaterial);
            State = DoorStates::GreenEnemies;
            greenFinished = true;
            co_await SpawnElevatorExecute(_greenElevatorAnimator, _camTargetGreen, green, _greenDisabledObjects, ct);
        }
        // Skips the extra frame once the second colour has finished in this pass.
        if (!greenFinished || !blueFinished)
            co_await Engine::NextFrame(ct);
    }
    // The lifts may have opened long apart, so both waves are checked here; a wave already beaten
    // lets its wait pass.
    co_await Engine::WaitUntil([green] { return !PuzzleWave::HasLive(*green); }, ct);
    co_await Engine::WaitUntil([blue] { return !PuzzleWave::HasLive(*blue); }, ct);
    // All cables are connected by now, so the handlers have nothing left to offer. The pointer is
    // tested because OnClear resets it as well.
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    State = DoorStates::FinalEnemies;
    co_await SpawnExecute(ct);
}

// Shows one lift opening and releases the hidden wave behind it. disabledObjects is taken by
// reference and used after suspension points, so the caller must keep the list alive until the
// task ends; Execute passes member lists and awaits the call.
Engine::Task<> GEDW::SpawnElevatorExecute(Engine::Animator* lift, Engine::Transform* camTarget, Combat::EnemySpawnerFlow* spawner,
                                          const std::vector<Engine::GameObject*>& disabledObjects, Engine::CancellationToken ct) {
    auto switchOff = [&disabledObjects] {
        for (auto* object : disabledObjects)
            if (object)
                object->SetActive(false);
    };
    ExpeditionCutIn cutIn(_playerInputService.get(), _cameraTargetingService.get(), camTarget);
    co_await cutIn.WaitForFocusAsync(ct);
    co_await Engine::Delay(kLiftFocusDelay, ct);
    if (lift)
        lift->SetTrigger(Open);
    // With no wave left to release, the objects go as soon as the lift starts to open; otherwise
    // they stay until kLiftOpenDuration has passed.
    if (!PuzzleWave::HasLive(*spawner))
        switchOff();
    co_await Engine::Delay(kLiftOpenDuration, ct);
    // Asked again after the delay, since the wave may have changed meanwhile. It relies on HasLive
    // counting enemies that HideWave has switched off; each one is switched on, unpaused and sent
    // after the player.
    if (PuzzleWave::HasLive(*spawner)) {
        switchOff();
        Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
        for (auto* object : spawner->Objects()) {
            if (!object)
                continue;
            object->GetGameObject()->SetActive(true);
            if (auto* work = object->Get<Combat::EnemyWork>()) {
                work->Pause(false);
                work->SetPlayerTarget(player);
            }
        }
    }
    cutIn.Release();
}

// Brings in the final wave first, then shows the door from two camera targets, and returns only
// when that wave is dead.
Engine::Task<> GEDW::SpawnExecute(Engine::CancellationToken ct) {
    Combat::EnemySpawnerFlow* spawner = _enemySpawner;
    // Authored off so that the wave waits behind the door; this work never pauses it.
    PuzzleWave::BringIn(_world.get(), *spawner);
    {
        // This cut-in gets the input service but no camera, and the two inside get a camera but no
        // input service. Input handling therefore spans the change from the first target to the
        // second without a gap.
        ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
        {
            ExpeditionCutIn first(nullptr, _cameraTargetingService.get(), _camTarget01);
            co_await first.WaitForFocusAsync(ct);
            co_await Engine::Delay(0.5, ct);
            // Timed from the moment the camera is in focus: the door lights up at 0.5 s, starts to
            // open at 1.0 s, and the first view ends at 2.5 s.
            SetDoorLook(_greenMaterial, _blueMaterial);
            co_await Engine::Delay(0.5, ct);
            _doorAnimator->SetTrigger(Open);
            co_await Engine::Delay(1.5, ct);
        }
        ExpeditionCutIn second(nullptr, _cameraTargetingService.get(), _camTarget02);
        co_await second.WaitForFocusAsync(ct);
        co_await Engine::Delay(0.5, ct);
        for (auto* object : _disabledSceneObjects)
            if (object)
                object->SetActive(false);
        // A spawner whose lifetime limit was reached in an earlier visit sends no wave again.
        co_await Engine::WaitUntil([spawner] { return PuzzleWave::HasLive(*spawner) || PuzzleWave::Exhausted(*spawner); }, ct);
        // An exhausted spawner has nobody to send, so the walk to the points and its long delay
        // are skipped.
        if (PuzzleWave::HasLive(*spawner)) {
            co_await Engine::NextFrame(ct);
            PuzzleWave::SendToPoints(*spawner, _enemyMovePoints, WorkName());
            // Still within both scopes, so second and block last through these 5.5 seconds while
            // the enemies head for their points.
            co_await Engine::Delay(5.5, ct);
        }
    }
    // Outside the cut-in scopes, so the player can fight. Without a wave the condition holds at
    // once and the work ends.
    co_await Engine::WaitUntil([spawner] { return !PuzzleWave::HasLive(*spawner); }, ct);
}

// Called by PuzzleFlow instead of Execute when the puzzle is already solved. OnInit has just
// turned the cables back, darkened the materials and paused the colour spawners, so those steps
// are reversed here, without camera or delays.
void GEDW::Result() {
    for (Colour colour : {Green(), Blue()}) {
        for (auto& cable : colour.cables) {
            cable.CableObject->SetLocalEulerAngles({0.0f, cable.Angle, 0.0f});
            PuzzleLighting::Relight(cable.CableRenderer(), colour.material);
            cable.IsConnected = true;
        }
        PuzzleLighting::Relight(colour.renderers, colour.material);
    }
    SetDoorLook(_greenMaterial, _blueMaterial);
    for (auto* object : _disabledSceneObjects)
        if (object)
            object->SetActive(false);
    // The final spawner is brought in for a solved puzzle too, and whatever it holds at this
    // moment is sent straight to the points.
    PuzzleWave::BringIn(_world.get(), *_enemySpawner);
    PuzzleWave::SendToPoints(*_enemySpawner, _enemyMovePoints, WorkName());
    Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    for (Colour colour : {Green(), Blue()}) {
        // Lifts the pause set by OnInit. Only enemies already in the spawner's list receive the
        // player as target here.
        colour.spawner->Pause(false);
        for (auto* object : colour.spawner->Objects())
            if (auto* work = object ? object->Get<Combat::EnemyWork>() : nullptr)
                work->SetPlayerTarget(player);
    }
    _doorAnimator->SetTrigger(Open);
}

// Redirects the scene pointers copied from the source to their counterparts in the copy; a pointer
// field added to the class needs a line here as well. Materials are not mapped, so source and copy
// share them.
void GEDW::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    for (Colour colour : {Green(), Blue()}) {
        for (auto& cable : colour.cables) {
            cable.CableObject = map.MapAs(cable.CableObject);
            cable.Interactable = map.MapAs(cable.Interactable);
        }
        for (auto*& renderer : colour.renderers)
            renderer = map.MapAs(renderer);
        colour.lift = map.MapAs(colour.lift);
        colour.camTarget = map.MapAs(colour.camTarget);
        colour.spawner = map.MapAs(colour.spawner);
        for (auto*& object : colour.disabledObjects)
            object = map.MapAs(object);
    }
    for (auto*& renderer : _doorRenderer)
        renderer = map.MapAs(renderer);
    _doorAnimator = map.MapAs(_doorAnimator);
    _camTarget01 = map.MapAs(_camTarget01);
    _camTarget02 = map.MapAs(_camTarget02);
    _enemySpawner = map.MapAs(_enemySpawner);
    for (auto*& point : _enemyMovePoints)
        point = map.MapAs(point);
    for (auto*& object : _disabledSceneObjects)
        object = map.MapAs(object);
    for (auto& view : _targetViews)
        view.Target = map.MapAs(view.Target);
}

// IsConnected is left out on purpose of the field list: OnInit derives it from the two angles.
const Engine::FieldList<GEDW::CableInfo>& GEDW::CableInfo::Fields() {
    using F = CableInfo;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("CableInfo")
                                                   .Field("CableObject", &F::CableObject)
                                                   .Field("StartAngle", &F::StartAngle)
                                                   .Field("Angle", &F::Angle)
                                                   .Field("Interactable", &F::Interactable);
    return fields;
}

const Engine::FieldList<GEDW::GeneratorElevatorDoorView>& GEDW::GeneratorElevatorDoorView::Fields() {
    using F = GeneratorElevatorDoorView;
    static const Engine::FieldList<F> fields =
        Engine::FieldList<F>("GeneratorElevatorDoorView").Field("State", &F::State).Field("Target", &F::Target);
    return fields;
}

// OnInit builds names such as _greenEnemySpawner from the colour's name for its error messages, so
// renaming a field here means changing those texts too. Services, State and the popup are runtime
// state and are not listed.
const Engine::FieldList<GEDW>& GEDW::Fields() {
    static const Engine::FieldList<GEDW> fields = Engine::FieldList<GEDW>("PuzzleGeneratorsElevatorDoorWork")
                                                      .Base(PuzzleWorkBase::Fields())
                                                      .Field("_greenCableInfos", &GEDW::_greenCableInfos)
                                                      .Field("_greenMaterial", &GEDW::_greenMaterial)
                                                      .Field("_greenActivateRenderers", &GEDW::_greenActivateRenderers)
                                                      .Field("_greenElevatorAnimator", &GEDW::_greenElevatorAnimator)
                                                      .Field("_camTargetGreen", &GEDW::_camTargetGreen)
                                                      .Field("_greenEnemySpawner", &GEDW::_greenEnemySpawner)
                                                      .Field("_greenDisabledObjects", &GEDW::_greenDisabledObjects)
                                                      .Field("_blueCableInfos", &GEDW::_blueCableInfos)
                                                      .Field("_blueMaterial", &GEDW::_blueMaterial)
                                                      .Field("_blueActivateRenderers", &GEDW::_blueActivateRenderers)
                                                      .Field("_blueElevatorAnimator", &GEDW::_blueElevatorAnimator)
                                                      .Field("_camTargetBlue", &GEDW::_camTargetBlue)
                                                      .Field("_blueEnemySpawner", &GEDW::_blueEnemySpawner)
                                                      .Field("_blueDisabledObjects", &GEDW::_blueDisabledObjects)
                                                      .Field("_disabledMaterial", &GEDW::_disabledMaterial)
                                                      .Field("_doorRenderer", &GEDW::_doorRenderer)
                                                      .Field("_doorAnimator", &GEDW::_doorAnimator)
                                                      .Field("_camTarget01", &GEDW::_camTarget01)
                                                      .Field("_camTarget02", &GEDW::_camTarget02)
                                                      .Field("_enemySpawner", &GEDW::_enemySpawner)
                                                      .Field("_enemyMovePoints", &GEDW::_enemyMovePoints)
                                                      .Field("_disabledSceneObjects", &GEDW::_disabledSceneObjects)
                                                      .Field("_popupLabelText", &GEDW::_popupLabelText)
                                                      .Field("_labelText", &GEDW::_labelText)
                                                      .Field("_targetViews", &GEDW::_targetViews);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
