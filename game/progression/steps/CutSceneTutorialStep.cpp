/*
 * Plays a timeline with the player out of control: input is blocked, the player walks along the
 * navigation mesh to the character's position, the player model is hidden and the director runs
 * for its duration. Afterwards the player is placed where the character stands. Without a
 * character the walk, the hiding, the camera change and the final placement are left out.
 * PlayRestore lives in the coroutine and gathers what has to be undone as the play goes on, so
 * completion, an exception and cancellation share one cleanup.
 */
#include "game/progression/steps/CutSceneTutorialStep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/player/views/PlayerView.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// The way to `to` on the ground plane, unit length; zero when there is hardly any.
glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    // Height is dropped before normalising: from (1, 0, 1) to (4, 5, 5) leaves (3, 0, 4) with
    // length 5, so the result is (0.6, 0, 0.8). The threshold avoids dividing by a length of
    // nearly zero.
    glm::vec3 direction = to - from;
    direction.y = 0.0f;
    const float length = glm::length(direction);
    return length <= 0.00001f ? glm::vec3(0.0f) : direction / length;
}

/// Puts back what a play changed on every way out: the director stopped and off, the model
/// shown, the camera request finished, the input block released. It holds handles: a level
/// stopped mid-play frees its objects before the cancelled play unwinds.
struct PlayRestore {
    // Members stay empty until the play has made the matching change, so an early exit undoes just
    // what was done.
    Engine::Handle<Engine::PlayableDirector> director;
    Engine::Handle<Engine::GameObject> skin;
    std::shared_ptr<Interaction::ICameraTargetingHandle> camera;
    std::shared_ptr<Engine::IDisposable> block;

    ~PlayRestore() {
        // The handle gives null if the object is already gone. After a full play the director has
        // been stopped once before, and this stops it again and switches its object off.
        if (auto* played = director.Get()) {
            played->Stop();
            played->GetGameObject()->SetActive(false);
        }
        if (auto* model = skin.Get())
            model->SetActive(true);
        if (camera)
            camera->Finish();
        if (block)
            block->Dispose();
    }
};

} // namespace

// The navigation mesh, the path corners and the disposables are not copied; the mesh is resolved
// again in OnConstruct.
CutSceneTutorialStep::CutSceneTutorialStep(const CutSceneTutorialStep& other)
    : TutorialStepBase(other), _director(other._director), _character(other._character),
      _stayOnInteraction(other._stayOnInteraction), _rotate(other._rotate) {}

const Engine::FieldList<CutSceneTutorialStep>& CutSceneTutorialStep::Fields() {
    static const Engine::FieldList<CutSceneTutorialStep> fields =
        Engine::FieldList<CutSceneTutorialStep>("CutSceneTutorialStep")
            .Base(TutorialStepBase::Fields())
            .Field("_director", &CutSceneTutorialStep::_director)
            .Field("_character", &CutSceneTutorialStep::_character)
            .Field("_stayOnInteraction", &CutSceneTutorialStep::_stayOnInteraction)
            .Field("_rotate", &CutSceneTutorialStep::_rotate);
    return fields;
}

// The copy constructor leaves both pointers at the source's objects; this step passes them through
// the map to get the copy's own counterparts.
void CutSceneTutorialStep::OnCopied(const Engine::CopyMap& map) {
    TutorialStepBase::OnCopied(map);
    _director = map.MapAs(_director);
    _character = map.MapAs(_character);
}

// The mesh is optional here. A step with no character never asks for a path, and one with a
// character fails in MoveTo if there is no mesh.
void CutSceneTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    _navMesh = resolver.TryResolve<Engine::NavMeshWorld>();
}

std::vector<TutorialSubStep> CutSceneTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PlayCutSceneAsync(ct); }};
}

// Switches the first player's controller back on, if there is a player with a motion, and releases
// the input block that the play registered in _disposable.
void CutSceneTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData&) {
    const auto players = GetObjects<Player::PlayerFlow>();
    if (!players.empty() && players.front()->Motion())
        players.front()->Motion()->SetControllerEnabled(true);
    _disposable->Dispose();
}

void CutSceneTutorialStep::CheatUndo(const Project::Cheats::TutorialCheatData&) { _disposable->Dispose(); }

// Ignores height, so a corner on a slope or step counts as reached by ground distance: an offset
// of (3, 7, 4) gives 5.
float CutSceneTutorialStep::CalcDistance(const Player::PlayerMotion& motion, const glm::vec3& destination) {
    glm::vec3 offset = destination - motion.GetTransform()->Position();
    offset.y = 0.0f;
    return glm::length(offset);
}

// Clears the output first, so a failure before the corners are assigned leaves it empty. Only an
// Invalid status is refused; any other status passes as long as there is at least one corner.
bool CutSceneTutorialStep::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    corners.clear();
    if (!_navMesh)
        return false;
    Engine::NavMeshPath path;
    if (!_navMesh->CalculatePath(from, to, Engine::NavMeshAreas::AllAreas, path) || path.Status() == Engine::NavMeshPathStatus::Invalid)
        return false;
    corners.assign(path.Corners().begin(), path.Corners().end());
    return !corners.empty();
}

Engine::Task<> CutSceneTutorialStep::PlayCutSceneAsync(Engine::CancellationToken ct) {
    if (!_director)
        throw Engine::InvalidOperationException("CutSceneTutorialStep on '" + Path() + "' has no _director.");
    // Declared ahead of the first wait, so its destructor covers every suspension below.
    PlayRestore restore;
    // Input is blocked before waiting for the player. The block is held twice: by restore for the
    // end of the play, and by _disposable for the debug calls.
    restore.block = BlockPlayerInput();
    if (restore.block)
        _disposable->Add(restore.block);

    Player::PlayerFlow* player = co_await GetObjectFirstAsync<Player::PlayerFlow>(ct);
    Player::PlayerMotion* motion = player->Motion();
    if (!motion)
        throw Engine::InvalidOperationException("CutSceneTutorialStep on '" + Path() + "': the player has no motion.");
    // The true argument asks for inactive children too, so a model that is currently hidden can
    // still be found.
    auto* skin = player->GetGameObject()->GetComponentInChildren<Player::PlayerSkinView>(true);
    co_await Engine::Yield(ct);

    if (_character) {
        const glm::vec3 destination = _character->Position();
        Interaction::CreatureAnimations* animations = player->View() ? player->View()->Animations() : nullptr;
        if (animations)
            animations->PlayWalk();
        // Awaited to the end, so the model is not hidden and the director does not start until the
        // player has arrived.
        co_await MoveTo(*player, *motion, destination, ct);
        if (animations)
            animations->PlayIdle();
        if (!_stayOnInteraction)
            if (auto* interaction = player->GetGameObject()->GetComponentInChildren<Player::PlayerInteraction>(true))
                interaction->ExitInteract();
        // The model is optional. Its handle is stored only when it was hidden here, and that makes
        // the cleanup show it again.
        if (skin) {
            skin->GetGameObject()->SetActive(false);
            restore.skin = skin->GetGameObject()->GetHandle();
        }
    }

    _director->GetGameObject()->SetActive(true);
    // Stored right after activation with no wait in between, so a cancelled play also switches the
    // director's object off.
    restore.director = _director->GetHandleAs<Engine::PlayableDirector>();
    if (_character)
        restore.camera = ChangeCameraTarget(_character);
    const double duration = _director->Duration();
    _director->Play();
    // Waits by time, not by the director's state, and so relies on the duration read before Play.
    co_await Engine::Delay(duration, Engine::DelayType::DeltaTime, ct);

    _director->Stop();
    if (_character) {
        // Read again after the timeline, because the character may have been moved since the walk;
        // the player ends up at its present place.
        const glm::vec3 position = _character->Position();
        // The controller is off while the position is written, so the player is placed there
        // directly instead of being moved by the controller.
        motion->SetControllerEnabled(false);
        motion->GetTransform()->SetPosition(position);
        motion->SetControllerEnabled(true);
    }
}

// Throws when no path is found, which ends the whole play and lets PlayRestore undo what has been
// changed so far.
Engine::Task<> CutSceneTutorialStep::MoveTo(Player::PlayerFlow& player, Player::PlayerMotion& motion,
                                            glm::vec3 destination, Engine::CancellationToken ct) {
    if (!CalculatePath(motion.GetTransform()->Position(), destination, _corners))
        throw Engine::InvalidOperationException("CutSceneTutorialStep on '" + Path() +
                                                "': the path calculation on the navigation mesh failed for the cutscene.");
    const glm::vec3 raise(0.0f, 2.0f, 0.0f);
    // Writing i + 1 < size instead of i < size - 1 keeps the unsigned index from wrapping if the
    // list were empty.
    for (size_t i = 0; i + 1 < _corners.size(); ++i)
        Engine::DebugLines::DrawLine(_corners[i] + raise, _corners[i + 1] + raise, Engine::Color(1, 0, 0, 1), 10.0f);

    // Falls back to 0.02 seconds when no player loop is current.
    const float fixedDelta = Engine::PlayerLoop::Current() ? Engine::PlayerLoop::Current()->FixedDeltaTime() : 0.02f;
    // Corner 0 is where the path begins, so walking aims at corner 1 first; a path with a single
    // corner needs no walking.
    for (size_t i = 1; i < _corners.size(); ++i) {
        const glm::vec3 corner = _corners[i];
        float distance = CalcDistance(motion, destination);
        // Not awaited: the turn runs alongside the walk to the same corner and is ended by the
        // same token if the play is cancelled.
        if (_rotate)
            RotateTo(player, motion, corner, ct).Forget();
        while (distance > ArriveDistance) {
            co_await Engine::Yield(ct);
            // Worked out anew each frame from the present position, so a player pushed off the
            // line still heads for the corner.
            const glm::vec3 direction = FlatDirection(motion.GetTransform()->Position(), corner);
            motion.UpdateMove(WalkPower, direction, fixedDelta, false);
            distance = CalcDistance(motion, corner);
        }
    }
}

Engine::Task<> CutSceneTutorialStep::RotateTo(Player::PlayerFlow& player, Player::PlayerMotion& motion,
                                              glm::vec3 destination, Engine::CancellationToken ct) {
    // Taken once at the start, so the turn keeps its target even though the player walks on
    // meanwhile.
    const glm::vec3 direction = FlatDirection(motion.GetTransform()->Position(), destination);
    Engine::Transform* transform = player.GetTransform();
    const glm::quat start = transform->Rotation();
    const glm::quat target = Engine::Rotation::LookRotation(direction);
    float elapsed = 0.0f;
    while (true) {
        co_await Engine::Yield(ct);
        // The share of the turn is elapsed over RotateSeconds, held within 0 to 1: the first frame
        // keeps the start rotation and half the time gives the halfway rotation.
        transform->SetRotation(glm::slerp(start, target, std::clamp(elapsed / RotateSeconds, 0.0f, 1.0f)));
        elapsed += Engine::PlayerLoop::Current() ? Engine::PlayerLoop::Current()->DeltaTime() : 0.0f;
        if (elapsed >= RotateSeconds) {
            // Sets the exact target, since the last interpolated share usually falls short of 1.
            transform->SetRotation(target);
            co_return;
        }
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
