/*
 * Runs a staged elevator puzzle: connected cables start generators, running generators unlock
 * levers, and all levers on bring the elevator down for the player to ride up. Execute drives the
 * stages and starts side tasks that share State, the IsWork flags and the elevator's height. One
 * task repaints the levers, one picks the stage, and one per generator sends enemies to switch its
 * lever off, which makes the elevator climb back. OnInit must come first, because later code
 * dereferences the references it checks.
 */
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/expeditions/puzzles/PuzzleLighting.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

const int PuzzleElevatorGeneratorsWork::Use = Engine::Animator::StringToHash("Use");
const int PuzzleElevatorGeneratorsWork::Inactive = Engine::Animator::StringToHash("Inactive");

namespace {

// Without a current player loop the step is 0, so the elevator's time stands still instead of
// failing.
float LiftFrameTime() {
    auto* loop = Engine::PlayerLoop::Current();
    return loop ? loop->DeltaTime() : 0.0f;
}

// A null entry counts as gone, and so does one with health at or below 0. An object without a
// Health component counts as present, because nothing shows it to be dead.
bool IsGoneSaboteur(World::WorldObjectFlow* object) {
    auto* health = object ? object->Get<Combat::Health>() : nullptr;
    return !object || (health && health->HealthProp().Value() <= 0);
}

} // namespace

float PuzzleElevatorGeneratorsWork::ElevatorInfo::LocalHeight() const { return Elevator->LocalPosition().y; }

// Writes y alone and keeps x and z, so the elevator stays on its vertical line.
void PuzzleElevatorGeneratorsWork::ElevatorInfo::SetLocalHeight(float height) const {
    glm::vec3 position = Elevator->LocalPosition();
    position.y = height;
    Elevator->SetLocalPosition(position);
}

// MinMaxMovingY.x is the lower end and .y the upper, each with a margin of 0.1. With a range of 0
// to 10, a height of 0.05 counts as down and 9.95 as up, while 0.2 is neither. Loops that end on
// these tests snap to the exact end afterwards.
bool PuzzleElevatorGeneratorsWork::ElevatorInfo::IsElevatorMinPosition() const { return MinMaxMovingY.x >= LocalHeight() - 0.1f; }
bool PuzzleElevatorGeneratorsWork::ElevatorInfo::IsElevatorMaxPosition() const { return LocalHeight() + 0.1f >= MinMaxMovingY.y; }

// Compares directions on a circle, so full turns don't matter: 270 against -90 differs by 360,
// which reduces to 0 and matches. For 10 against 350 the difference is -340, shifted to 20, and
// both 20 and the other way round, 340, are held against the tolerance.
bool PuzzleElevatorGeneratorsWork::SameAngle(float a, float b) {
    float difference = std::fmod(a - b, 360.0f);
    // fmod keeps the sign of its first argument, so a negative remainder is moved into the range
    // from 0 to 360 before the test.
    if (difference < 0)
        difference += 360.0f;
    return difference <= AngleTolerance || 360.0f - difference <= AngleTolerance;
}

// Connection is read from the object's current rotation rather than stored, so turning the cable
// is enough to connect it.
bool PuzzleElevatorGeneratorsWork::CableInfo::IsConnected() const { return SameAngle(CableObject->LocalEulerAngles().y, Angle); }

Engine::MeshRenderer* PuzzleElevatorGeneratorsWork::CableInfo::CableRenderer() const { return CableObject->GetGameObject()->GetComponent<Engine::MeshRenderer>(); }

// A generator with an empty cable list is ready at once, because all_of is true for an empty
// range.
bool PuzzleElevatorGeneratorsWork::GeneratorInfo::IsReady() const {
    return std::all_of(CableInfos.begin(), CableInfos.end(), [](const CableInfo& cable) { return cable.IsConnected(); });
}

// Interpolates from the upper end to the lower. With a range of 0 to 10 and a Duration of 4, t = 1
// gives 10 - 10 * 0.25 = 7.5. The clamp holds the height at an end when t runs past it, and OnInit
// rules out a Duration of 0.
float PuzzleElevatorGeneratorsWork::DescentHeight(const ElevatorInfo& elevator, float t) {
    const float top = elevator.MinMaxMovingY.y;
    const float bottom = elevator.MinMaxMovingY.x;
    return top + (bottom - top) * std::clamp(t / elevator.Duration, 0.0f, 1.0f);
}

// Time advances at full rate while the levers are on and runs back at half rate while one is off.
// With dt = 0.1, t = 2 becomes 2.1 or 1.95. The floor of 0 keeps a long stoppage from building up
// a debt that would delay the next descent.
float PuzzleElevatorGeneratorsWork::NextDescentTime(float t, float dt, bool leversOn) { return std::max(0.0f, leversOn ? t + dt : t - 0.5f * dt); }

// The upward counterpart of DescentHeight, timed by FinishDuration: with a range of 0 to 10 and a
// FinishDuration of 5, t = 2 gives 4.
float PuzzleElevatorGeneratorsWork::RideHeight(const ElevatorInfo& elevator, float t) {
    const float top = elevator.MinMaxMovingY.y;
    const float bottom = elevator.MinMaxMovingY.x;
    return bottom + (top - bottom) * std::clamp(t / elevator.FinishDuration, 0.0f, 1.0f);
}

// Services, popup and subscriptions are not copied, as they belong to one running instance. The
// scene pointers inside the copied infos lead to the source's objects until OnCopied remaps them.
PuzzleElevatorGeneratorsWork::PuzzleElevatorGeneratorsWork(const PuzzleElevatorGeneratorsWork& other)
    : PuzzleWorkBase(other), _elevatorInfo(other._elevatorInfo), _generatorInfos(other._generatorInfos),
      _popupLabelText(other._popupLabelText), _labelText(other._labelText), _disabledMaterial(other._disabledMaterial),
      _generatorElevatorTargets(other._generatorElevatorTargets) {}

// _labelText is not set here and keeps its current value.
void PuzzleElevatorGeneratorsWork::SetParts(Parts parts) {
    _elevatorInfo = parts.elevator;
    _generatorInfos = std::move(parts.generators);
    _popupLabelText = std::move(parts.popupLabelText);
    _disabledMaterial = std::move(parts.disabledMaterial);
    _generatorElevatorTargets = std::move(parts.targets);
}

// Checks every reference that later steps use unguarded, then fetches the services, and calls
// ResetLook last because that already dereferences the cables, spawners and elevator.
void PuzzleElevatorGeneratorsWork::OnInit() {
    PuzzleWorkBase::OnInit();
    const std::string name = WorkName();
    // It throws, so the code after each check can rely on the condition it tested.
    auto refuse = [&name](const std::string& what) { throw Engine::InvalidOperationException("Puzzle work '" + name + "': " + what); };
    if (!_elevatorInfo.Elevator)
        refuse("_elevatorInfo has no Elevator.");
    // Both values are divisors in the height formulas. Written as a negated comparison, the test
    // refuses NaN as well as 0 and negative values.
    if (!(_elevatorInfo.Duration > 0) || !(_elevatorInfo.FinishDuration > 0))
        refuse("_elevatorInfo needs a Duration and a FinishDuration above 0.");
    if (_generatorInfos.empty())
        refuse("_generatorInfos is empty.");
    for (size_t g = 0; g < _generatorInfos.size(); ++g) {
        GeneratorInfo& generator = _generatorInfos[g];
        const std::string at = "_generatorInfos[" + std::to_string(g) + "]";
        if (!generator.EnemySpawner)
            refuse(at + " has no EnemySpawner.");
        // The renderers are gathered while the cables are checked, since CableRenderer
        // dereferences CableObject.
        std::vector<Engine::MeshRenderer*> cables;
        for (size_t c = 0; c < generator.CableInfos.size(); ++c) {
            if (!generator.CableInfos[c].CableObject)
                refuse(at + ".CableInfos[" + std::to_string(c) + "] has no CableObject.");
            cables.push_back(generator.CableInfos[c].CableRenderer());
        }
        PuzzleLighting::CheckSlots(cables, name, (at + ".CableInfos").c_str());
        PuzzleLighting::CheckSlots(generator.Renderers, name, (at + ".Renderers").c_str());
        PuzzleLighting::CheckSlots(generator.ArrowRenderers, name, (at + ".ArrowRenderers").c_str());
        PuzzleLighting::CheckSlots(generator.LeverInfo.LeverRenderer, name, (at + ".LeverInfo.LeverRenderer").c_str());
    }
    // GetTarget falls back to this list; a stage without an entry would leave the guided step blind.
    for (auto state : {GeneratorsElevatorStates::None, GeneratorsElevatorStates::FixCable, GeneratorsElevatorStates::TurnLever,
                       GeneratorsElevatorStates::MoveToPlatform, GeneratorsElevatorStates::MoveFinished}) {
        // An entry counts only if it also has a target. The message gives the state as its number.
        const bool found = std::any_of(_generatorElevatorTargets.begin(), _generatorElevatorTargets.end(),
                                       [state](const GeneratorElevatorView& view) { return view.State == state && view.Target; });
        if (!found)
            refuse("_generatorElevatorTargets has no target for state " + std::to_string(static_cast<int>(state)) + ".");
    }
    // These services are optional here: without the world service no player is found, and the
    // other two are handed on as raw pointers that may be null.
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _world = Flow()->TryResolve<World::WorldObjectsService>();
    _gameplayScreenPresenter = Flow()->TryResolve<Hud::GameplayScreenPresenter>();
    ResetLook();
}

// Puts the scene into its starting look. A StartAngle that matches Angle leaves that cable
// connected from the beginning.
void PuzzleElevatorGeneratorsWork::ResetLook() {
    for (auto& generator : _generatorInfos) {
        for (auto& cable : generator.CableInfos) {
            cable.CableObject->SetLocalEulerAngles({0.0f, cable.StartAngle, 0.0f});
            PuzzleLighting::Relight(cable.CableRenderer(), _disabledMaterial);
        }
        PuzzleLighting::Relight(generator.Renderers, _disabledMaterial);
        PuzzleLighting::Relight(generator.ArrowRenderers, _disabledMaterial);
        generator.LeverInfo.IsWork = false;
        PuzzleLighting::Relight(generator.LeverInfo.LeverRenderer, _disabledMaterial);
        // Spawners stay paused until EnemiesWorkAsync releases them, which happens only after the
        // levers have been pulled.
        generator.EnemySpawner->Pause(true);
    }
    // The descent begins at t = 0, which is the upper end, so the elevator has to wait there to
    // avoid a jump.
    _elevatorInfo.SetLocalHeight(_elevatorInfo.MinMaxMovingY.y);
}

// The subscriptions go first because their callbacks use this object. The popup is reset while the
// presenter it was shown through is still held.
void PuzzleElevatorGeneratorsWork::OnClear() {
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    _popup.Reset();
    _gameplayScreenPresenter.reset();
    _playerInputService.reset();
    _world.reset();
    PuzzleWorkBase::OnClear();
}

bool PuzzleElevatorGeneratorsWork::IsLeversWork() const {
    return std::all_of(_generatorInfos.begin(), _generatorInfos.end(), [](const GeneratorInfo& g) { return g.LeverInfo.IsWork; });
}

// An enemy can switch a lever off again, but nothing here sets a generator's IsWork back to false,
// so once this holds it keeps holding.
bool PuzzleElevatorGeneratorsWork::AllGeneratorsWork() const {
    return std::all_of(_generatorInfos.begin(), _generatorInfos.end(), [](const GeneratorInfo& g) { return g.IsWork; });
}

// Returns the first unfinished item in list order: if generator 0 is fully connected and the
// second cable of generator 1 is loose, that second cable is the target. When no cable or lever is
// left to do but State has not moved on yet, the lookup falls through to the authored list.
Engine::Transform* PuzzleElevatorGeneratorsWork::GetTarget() const {
    if (State == GeneratorsElevatorStates::FixCable) {
        for (const auto& generator : _generatorInfos)
            for (const auto& cable : generator.CableInfos)
                if (!cable.IsConnected())
                    return cable.CableObject;
    } else if (State == GeneratorsElevatorStates::TurnLever) {
        for (const auto& generator : _generatorInfos)
            if (!generator.LeverInfo.IsWork)
                return generator.TurnLever;
    }
    for (const auto& view : _generatorElevatorTargets)
        if (view.State == State)
            return view.Target;
    // Init refuses a list without an entry for every state.
    return nullptr;
}

Gameplay::Ui::SimplePopupScreen* PuzzleElevatorGeneratorsWork::SimplePopupScreen() const { return _popup.Screen(); }

// Without an interactable there is no place to attach the popup, so the call does nothing.
void PuzzleElevatorGeneratorsWork::OpenPopup(PuzzleInteractable* at, std::function<void()> onPress) {
    if (at)
        _popup.Show(_gameplayScreenPresenter.get(), at->GetTransform(), _labelText, _popupLabelText, std::move(onPress));
}

void PuzzleElevatorGeneratorsWork::ShowPopup(CableInfo& cable) {
    OpenPopup(cable.Interactable, [this, &cable] { ConnectCable(cable); });
}

void PuzzleElevatorGeneratorsWork::ShowLeverPopup(LeverInfo& lever) {
    OpenPopup(lever.Interactable, [this, &lever] { PullLever(lever); });
}

// Turning the cable is the whole action. Execute's polling loop sees the new angle on a later
// frame and does the lighting and the generator switch.
void PuzzleElevatorGeneratorsWork::ConnectCable(CableInfo& cable) {
    cable.CableObject->SetLocalEulerAngles({0.0f, cable.Angle, 0.0f});
    HidePopup();
}

// Serves the first pull and each repeat after sabotage. LeverLookAsync picks up the flag and
// repaints the lever, so no material is set here.
void PuzzleElevatorGeneratorsWork::PullLever(LeverInfo& lever) {
    if (lever.LeverAnimator)
        lever.LeverAnimator->SetTrigger(Use);
    lever.IsWork = true;
    HidePopup();
}

void PuzzleElevatorGeneratorsWork::HidePopup() { _popup.Hide(); }

// Goes through the stages in a fixed order: all generators, all levers, then the elevator's trip
// down and up. The tasks started with Forget are not awaited; they follow the same token, so
// cancelling it is what stops the endless ones.
Engine::Task<> PuzzleElevatorGeneratorsWork::Execute(Engine::CancellationToken ct) {
    // One container for the subscriptions, so that the end of this method and OnClear can each
    // drop them together.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    for (auto& generator : _generatorInfos) {
        for (auto& cable : generator.CableInfos) {
            if (!cable.Interactable)
                continue;
            // The callbacks keep pointers to list elements, so _generatorInfos and its cable lists
            // must not be resized while the subscriptions live.
            CableInfo* c = &cable;
            _disposable->Add(cable.Interactable->OnInteractAsObservable().Subscribe([this, c](Interaction::IInteractAgent* const&) {
                if (!c->IsConnected())
                    ShowPopup(*c);
            }));
            // A connected cable is ignored on exit because ConnectCable has already hidden its
            // popup.
            _disposable->Add(cable.Interactable->OnExitInteractAsObservable().Subscribe([this, c](Interaction::IInteractAgent* const&) {
                if (!c->IsConnected())
                    HidePopup();
            }));
        }
        if (auto* interactable = generator.LeverInfo.Interactable) {
            GeneratorInfo* g = &generator;
            // The lever responds only while its generator runs and the lever is off, so the popup
            // is offered again once an enemy has switched it off.
            _disposable->Add(interactable->OnInteractAsObservable().Subscribe([this, g](Interaction::IInteractAgent* const&) {
                if (g->IsWork && !g->LeverInfo.IsWork)
                    ShowLeverPopup(g->LeverInfo);
            }));
            _disposable->Add(interactable->OnExitInteractAsObservable().Subscribe([this](Interaction::IInteractAgent* const&) { HidePopup(); }));
        }
    }
    // Started before the cable stage, so the levers and arrows show their disabled look from the
    // outset.
    LeverLookAsync(ct).Forget();
    State = GeneratorsElevatorStates::FixCable;
    while (true) {
        // Yielding first limits the checks to one pass per frame. A generator switched on in this
        // pass is therefore counted by AllGeneratorsWork on the next one.
        co_await Engine::NextFrame(ct);
        if (AllGeneratorsWork())
            break;
        for (auto& generator : _generatorInfos) {
            if (generator.IsWork)
                continue;
            if (generator.IsReady()) {
                for (auto& cable : generator.CableInfos)
                    PuzzleLighting::Relight(cable.CableRenderer(), generator.Material);
                PuzzleLighting::Relight(generator.Renderers, generator.Material);
                generator.IsWork = true;
                continue;
            }
            // Cables light in list order up to the first loose one: with cables 0 and 2 connected
            // and 1 loose, only cable 0 is lit. Cable 2 follows once cable 1 is connected.
            for (auto& cable : generator.CableInfos) {
                if (!cable.IsConnected())
                    break;
                PuzzleLighting::Relight(cable.CableRenderer(), generator.Material);
            }
        }
    }
    State = GeneratorsElevatorStates::TurnLever;
    // The enemy tasks start after this wait, so they cannot undo a lever while the player is still
    // pulling the first set.
    co_await Engine::WaitUntil([this] { return IsLeversWork(); }, ct);
    StageAsync(ct).Forget();
    for (auto& generator : _generatorInfos)
        EnemiesWorkAsync(generator, ct).Forget();
    co_await ElevatorWorkAsync(ct);
    // StageAsync stops writing State once it reads this value, so the final stage stays in place.
    State = GeneratorsElevatorStates::MoveFinished;
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

// Repaints each frame from the flags, so the code that changes a flag need not touch materials. A
// stopped generator gives the shared disabled look; a running one with its lever off shows the
// lever's own DisabledMaterial and dark arrows; with both on, lever and arrows take the
// generator's material.
Engine::Task<> PuzzleElevatorGeneratorsWork::LeverLookAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        for (auto& generator : _generatorInfos) {
            if (!generator.IsWork) {
                PuzzleLighting::Relight(generator.LeverInfo.LeverRenderer, _disabledMaterial);
                PuzzleLighting::Relight(generator.ArrowRenderers, _disabledMaterial);
            } else if (generator.LeverInfo.IsWork) {
                PuzzleLighting::Relight(generator.LeverInfo.LeverRenderer, generator.Material);
                PuzzleLighting::Relight(generator.ArrowRenderers, generator.Material);
            } else {
                PuzzleLighting::Relight(generator.LeverInfo.LeverRenderer, generator.LeverInfo.DisabledMaterial);
                PuzzleLighting::Relight(generator.ArrowRenderers, _disabledMaterial);
            }
        }
        co_await Engine::NextFrame(ct);
    }
}

// Lets the stage move back as well as forward: a lever switched off during the descent returns
// State to TurnLever, and GetTarget then leads to that lever again.
Engine::Task<> PuzzleElevatorGeneratorsWork::StageAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        if (State != GeneratorsElevatorStates::MoveFinished)
            State = IsLeversWork() ? GeneratorsElevatorStates::MoveToPlatform : GeneratorsElevatorStates::TurnLever;
        co_await Engine::NextFrame(ct);
    }
}

// Handles one generator's enemies while the elevator descends. Each round waits for the lever to
// be on, releases the spawner, waits for a living object, and sends enemies to the sabotage point.
// An enemy's paused state doubles as the mark that it has been sent: the first round pauses it and
// starts the move, and later rounds leave it walking.
Engine::Task<> PuzzleElevatorGeneratorsWork::EnemiesWorkAsync(GeneratorInfo& generator, Engine::CancellationToken ct) {
    Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    Combat::EnemySpawnerFlow* spawner = generator.EnemySpawner;
    LeverInfo* lever = &generator.LeverInfo;
    const ElevatorInfo* elevator = &_elevatorInfo;
    while (!ct.IsCancellationRequested()) {
        co_await Engine::NextFrame(ct);
        // Once the elevator is down sabotage has no purpose, so the loop gives way to the closing
        // steps below.
        if (elevator->IsElevatorMinPosition())
            break;
        co_await Engine::WaitUntil([lever] { return lever->IsWork; }, ct);
        spawner->Pause(false);
        co_await Engine::WaitUntil([spawner] {
            for (auto* object : spawner->Objects())
                if (!IsGoneSaboteur(object))
                    return true;
            return false;
        }, ct);
        for (auto* object : spawner->Objects()) {
            if (IsGoneSaboteur(object))
                continue;
            auto* work = object->Get<Combat::EnemyWork>();
            if (!work)
                continue;
            // The normal behaviour is paused before the move starts, so it does not compete with
            // the walk to the lever.
            if (!work->IsPaused()) {
                work->Pause(true);
                Engine::Transform* point = lever->EnemySabotagePoint;
                if (!point)
                    continue;
                // The callback switches the lever off, then hands the enemy back to its own
                // behaviour with the player as target. The elevator is tested when the callback
                // runs, not when the walk starts, because it may have reached the bottom in
                // between.
                work->MoveToTargetAsync(point->Position(), point->Forward(), nullptr, 0.0f, [work, lever, elevator, player] {
                         // Once the lift is down the player may be riding: the lever stays on.
                         if (!elevator->IsElevatorMinPosition()) {
                             if (lever->LeverAnimator)
                                 lever->LeverAnimator->SetTrigger(Inactive);
                             lever->IsWork = false;
                         }
                         work->Pause(false);
                         work->SetPlayerTarget(player);
                     }).Forget();
            } else if (elevator->IsElevatorMinPosition() || !lever->IsWork) {
                work->StopMoveToTarget(true);
            }
        }
    }
    // A cancelled run leaves the enemies and the spawner as they are.
    if (ct.IsCancellationRequested())
        co_return;
    // Enemies still on their way are stopped, resumed and turned on the player; otherwise they
    // would stay paused after the loop that steered them has ended.
    for (auto* object : spawner->Objects()) {
        auto* work = object ? object->Get<Combat::EnemyWork>() : nullptr;
        if (!work)
            continue;
        work->StopMoveToTarget(true);
        work->Pause(false);
        work->SetPlayerTarget(player);
    }
    spawner->Pause(true);
}

// Brings the elevator down under lever control, waits for someone to enter, then carries the
// player up. Levers affect the first half alone: with a range of 0 to 10 and a Duration of 4, t =
// 2 puts it at 5, and with a lever off for one time unit t falls to 1.5 and the height climbs to
// 6.25.
Engine::Task<> PuzzleElevatorGeneratorsWork::ElevatorWorkAsync(Engine::CancellationToken ct) {
    float t = 0;
    const float bottom = _elevatorInfo.MinMaxMovingY.x;
    const float top = _elevatorInfo.MinMaxMovingY.y;
    while (!_elevatorInfo.IsElevatorMinPosition()) {
        co_await Engine::NextFrame(ct);
        // The height is set before t advances, so the first frame still shows the upper end.
        _elevatorInfo.SetLocalHeight(DescentHeight(_elevatorInfo, t));
        t = NextDescentTime(t, LiftFrameTime(), IsLeversWork());
    }
    // The loop ends within 0.1 of the bottom, so the exact value is set here.
    _elevatorInfo.SetLocalHeight(bottom);
    // Without an interactable there is nothing to wait for and the ride starts at once.
    if (_elevatorInfo.Interactable)
        co_await Engine::FirstAsync(_elevatorInfo.Interactable->OnEnterInteractAsObservable(), ct);
    // The ride has its own clock, which starts from 0 at the lower end.
    t = 0;
    Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    // The helper gives the block back however the ride ends.
    ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
    while (!_elevatorInfo.IsElevatorMaxPosition()) {
        co_await Engine::NextFrame(ct);
        _elevatorInfo.SetLocalHeight(RideHeight(_elevatorInfo, t));
        t += LiftFrameTime();
        // The player's height is pinned to 1 above the elevator's world position each frame, while
        // x and z stay as they were. Without a player the elevator still rides up alone.
        if (player) {
            Engine::Transform* transform = player->GetTransform();
            glm::vec3 position = transform->Position();
            position.y = _elevatorInfo.Elevator->Position().y + 1.0f;
            // Through the motion, so its controller does not pull the player back down.
            if (auto* motion = player->Motion())
                motion->Teleport(position, transform->Rotation());
            else
                transform->SetPosition(position);
        }
    }
    // Snaps to the exact upper end before the player gets the input back.
    _elevatorInfo.SetLocalHeight(top);
    block.Release();
}

// Applies the finished look in one go. The elevator is not moved, since ResetLook has already
// placed it at the upper end, where the ride also finishes. Spawners are paused so that a solved
// puzzle releases no enemies.
void PuzzleElevatorGeneratorsWork::Result() {
    for (auto& generator : _generatorInfos) {
        for (auto& cable : generator.CableInfos) {
            cable.CableObject->SetLocalEulerAngles({0.0f, cable.Angle, 0.0f});
            PuzzleLighting::Relight(cable.CableRenderer(), generator.Material);
        }
        generator.IsWork = true;
        PuzzleLighting::Relight(generator.Renderers, generator.Material);
        PuzzleLighting::Relight(generator.ArrowRenderers, generator.Material);
        generator.LeverInfo.IsWork = true;
        if (generator.LeverInfo.LeverAnimator)
            generator.LeverInfo.LeverAnimator->SetTrigger(Use);
        PuzzleLighting::Relight(generator.LeverInfo.LeverRenderer, generator.Material);
        generator.EnemySpawner->Pause(true);
    }
}

// Remaps each scene pointer held in the nested infos. Materials, angles and durations are left
// alone, as they are shared assets or plain values. A new pointer field in any of these infos
// needs a line here, or copies will act on the source's objects.
void PuzzleElevatorGeneratorsWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    _elevatorInfo.Elevator = map.MapAs(_elevatorInfo.Elevator);
    _elevatorInfo.Interactable = map.MapAs(_elevatorInfo.Interactable);
    for (auto& generator : _generatorInfos) {
        for (auto& cable : generator.CableInfos) {
            cable.CableObject = map.MapAs(cable.CableObject);
            cable.Interactable = map.MapAs(cable.Interactable);
        }
        generator.EnemySpawner = map.MapAs(generator.EnemySpawner);
        // Iterating over the addresses of the lists, with a reference to each pointer, changes the
        // stored entries and not temporary copies.
        for (auto* list : {&generator.Renderers, &generator.ArrowRenderers, &generator.LeverInfo.LeverRenderer})
            for (auto*& renderer : *list)
                renderer = map.MapAs(renderer);
        generator.LeverInfo.LeverAnimator = map.MapAs(generator.LeverInfo.LeverAnimator);
        generator.LeverInfo.Interactable = map.MapAs(generator.LeverInfo.Interactable);
        generator.LeverInfo.EnemySabotagePoint = map.MapAs(generator.LeverInfo.EnemySabotagePoint);
        generator.TurnLever = map.MapAs(generator.TurnLever);
    }
    for (auto& view : _generatorElevatorTargets)
        view.Target = map.MapAs(view.Target);
}

using EGW = PuzzleElevatorGeneratorsWork;

const Engine::FieldList<EGW::ElevatorInfo>& EGW::ElevatorInfo::Fields() {
    using F = ElevatorInfo;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("ElevatorInfo")
                                                   .Field("Elevator", &F::Elevator)
                                                   .Field("MinMaxMovingY", &F::MinMaxMovingY)
                                                   .Field("Interactable", &F::Interactable)
                                                   .Field("Duration", &F::Duration)
                                                   .Field("FinishDuration", &F::FinishDuration);
    return fields;
}

const Engine::FieldList<EGW::CableInfo>& EGW::CableInfo::Fields() {
    using F = CableInfo;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("CableInfo")
                                                   .Field("CableObject", &F::CableObject)
                                                   .Field("StartAngle", &F::StartAngle)
                                                   .Field("Angle", &F::Angle)
                                                   .Field("Interactable", &F::Interactable);
    return fields;
}

// IsWork is left out because it is running state, which ResetLook sets to false.
const Engine::FieldList<EGW::LeverInfo>& EGW::LeverInfo::Fields() {
    using F = LeverInfo;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("LeverInfo")
                                                   .Field("LeverRenderer", &F::LeverRenderer)
                                                   .Field("LeverAnimator", &F::LeverAnimator)
                                                   .Field("Interactable", &F::Interactable)
                                                   .Field("EnemySabotagePoint", &F::EnemySabotagePoint)
                                                   .Field("DisabledMaterial", &F::DisabledMaterial);
    return fields;
}

// IsWork is left out here too: Execute or Result sets it while the puzzle runs.
const Engine::FieldList<EGW::GeneratorInfo>& EGW::GeneratorInfo::Fields() {
    using F = GeneratorInfo;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("GeneratorInfo")
                                                   .Field("CableInfos", &F::CableInfos)
                                                   .Field("Material", &F::Material)
                                                   .Field("EnemySpawner", &F::EnemySpawner)
                                                   .Field("Renderers", &F::Renderers)
                                                   .Field("LeverInfo", &F::LeverInfo)
                                                   .Field("ArrowRenderers", &F::ArrowRenderers)
                                                   .Field("TurnLever", &F::TurnLever);
    return fields;
}

const Engine::FieldList<EGW::GeneratorElevatorView>& EGW::GeneratorElevatorView::Fields() {
    using F = GeneratorElevatorView;
    static const Engine::FieldList<F> fields =
        Engine::FieldList<F>("GeneratorElevatorView").Field("State", &F::State).Field("Target", &F::Target);
    return fields;
}

// Lists the authored data only. State, the popup, the subscriptions and the services are built up
// at run time and have no entry. The nested infos describe their own members through their Fields
// functions.
const Engine::FieldList<EGW>& EGW::Fields() {
    static const Engine::FieldList<EGW> fields = Engine::FieldList<EGW>("PuzzleElevatorGeneratorsWork")
                                                     .Base(PuzzleWorkBase::Fields())
                                                     .Field("_elevatorInfo", &EGW::_elevatorInfo)
                                                     .Field("_generatorInfos", &EGW::_generatorInfos)
                                                     .Field("_popupLabelText", &EGW::_popupLabelText)
                                                     .Field("_labelText", &EGW::_labelText)
                                                     .Field("_disabledMaterial", &EGW::_disabledMaterial)
                                                     .Field("_generatorElevatorTargets", &EGW::_generatorElevatorTargets);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
