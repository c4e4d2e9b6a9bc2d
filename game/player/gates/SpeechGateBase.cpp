/*
 * Runs a gate's scripted sequence as a cancellable coroutine and supplies the steps it is built
 * from. `OnInit` resolves the services, which the steps then use without a null test, so it must
 * come before the first entry. Entering makes a new cancellation source and starts the derived
 * `RunAsync` through `TrackedRunAsync`; a new entry, a clear or destruction cancels that source.
 * The steps keep input blocks and camera requests in scope objects, so the exception from a
 * cancelled wait releases them on its way out.
 */
#include "game/player/gates/SpeechGateBase.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/CameraTargetingOverrides.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/gates/ISpeechGateScreens.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Player {

namespace {

/// Releases an input block however the routine that took it ends.
struct InputBlockScope {
    std::shared_ptr<Engine::IDisposable> block;
    ~InputBlockScope() {
        if (block)
            block->Dispose();
    }
};

/// Finishes a camera request however the routine that queued it ends, so a cancelled speech never
/// keeps the camera held and the next request waiting behind it.
struct CameraRequestScope {
    std::shared_ptr<Interaction::ICameraTargetingHandle> handle;
    ~CameraRequestScope() {
        if (handle)
            handle->Finish();
    }
};

// Drops the height and returns a unit vector: from (0, 0, 0) to (3, 5, 4) the flat offset is (3,
// 0, 4), its length 5, the result (0.6, 0, 0.8). Points that lie over each other give zero instead
// of a division by almost nothing.
glm::vec3 FlatDirection(glm::vec3 destination, glm::vec3 from) {
    glm::vec3 direction = destination - from;
    direction.y = 0.0f;
    const float length = glm::length(direction);
    return length > SpeechGateBase::kMinDirection ? direction / length : glm::vec3(0.0f);
}

// Without a player loop the step is zero seconds long.
float FrameDeltaTime() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
    return loop ? loop->DeltaTime() : 0.0f;
}

} // namespace

// A gate destroyed with its scene without a clear ends its run.
SpeechGateBase::~SpeechGateBase() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

void SpeechGateBase::CopyPoint(const Engine::CopyMap& map) { _point = map.MapAs(_point); }

void SpeechGateBase::OnInit() {
    InteractableBase::OnInit();
    World::WorldObjectFlow* flow = GetFlow();
    if (!flow)
        throw Engine::InvalidOperationException("Speech gate '" + GetGameObject()->Name() + "' sits on no world object.");
    _world = flow->Resolve<World::WorldObjectsService>();
    _playerInputService = flow->Resolve<PlayerInputService>();
    _cameraTargetingService = flow->Resolve<Interaction::ICameraTargetingService>();
    _speechBubbles = flow->Resolve<ISpeechBubbles>();
    _tutorialScreenFocus = flow->Resolve<ITutorialScreenFocus>();
}

// Moving the source out leaves the field null, so a second clear, or the destructor after a clear,
// has no run left to cancel.
void SpeechGateBase::OnClear() {
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
}

void SpeechGateBase::OnEnterInteract(Interaction::IInteractAgent&) {
    // The old source leaves the field before it is cancelled, and the new one is made only
    // afterwards, so the two runs never share a token.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    TrackedRunAsync(_cts->Token()).Forget();
}

Engine::Task<> SpeechGateBase::TrackedRunAsync(Engine::CancellationToken ct) {
    // The count lives in the coroutine's frame and drops on a normal end, an error or a cancel
    // alike. It is a number, not a flag, because runs can overlap: if a cancelled run is still
    // unwinding when the next starts, it goes to 2, then 1, and the late end does not make the new
    // run look finished.
    struct Count {
        std::shared_ptr<int> running;
        explicit Count(std::shared_ptr<int> r) : running(std::move(r)) { ++*running; }
        ~Count() { --*running; }
    } count(_running);
    co_await RunAsync(ct);
}

// Scans the registry in its own order and stops at the first match.
PlayerFlow& SpeechGateBase::FindPlayer() const {
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (auto* player = dynamic_cast<PlayerFlow*>(flow))
            return *player;
    throw Engine::InvalidOperationException("Speech gate '" + GetGameObject()->Name() + "' found no player in the level.");
}

Engine::Task<> SpeechGateBase::MoveTo(PlayerFlow& playerFlow, Engine::CancellationToken ct) {
    PlayerMotion* motion = playerFlow.Get<PlayerMotion>();
    if (!motion)
        throw Engine::InvalidOperationException("Player '" + playerFlow.ObjectName() + "' has no PlayerMotion.");
    // Taken after the PlayerMotion check and held until the coroutine ends, so both waits and the
    // whole walk run with input blocked.
    InputBlockScope block{_playerInputService->BlockInput()};
    co_await Engine::Delay(kFirstWait, ct);

    // Without a point the player's own position is the goal, which gives a zero direction and so
    // no turn.
    glm::vec3 destination = _point ? _point->Position() : playerFlow.GetTransform()->Position();
    glm::vec3 position = playerFlow.GetTransform()->Position();
    // Only this first test counts the point's height.
    float distance = CalcDistance(glm::vec3(position.x, 0.0f, position.z), destination);
    glm::vec3 direction = FlatDirection(destination, motion->GetTransform()->Position());
    // Looking at one's own position gives no heading, so a zero direction skips the turn.
    if (direction != glm::vec3(0.0f))
        playerFlow.GetTransform()->LookAt(playerFlow.GetTransform()->Position() + direction);
    co_await Engine::Delay(kTurnWait, ct);

    if (auto* animations = motion->Animations())
        animations->PlayWalk();
    // From here both ends are measured at height 0. With the point at (0, 2, 0) and the player at
    // (0, 0, 0), the first distance is 2 and the loop is entered; after one frame it measures 0
    // and ends.
    destination.y = 0.0f;
    while (distance > kArrivalDistance) {
        co_await Engine::Yield(ct);
        // Worked out again each frame, so the walk keeps heading for the point even if the player
        // drifts off the first line.
        direction = FlatDirection(destination, motion->GetTransform()->Position());
        motion->UpdateMove(kWalkPower, direction, FrameDeltaTime(), false);
        position = playerFlow.GetTransform()->Position();
        distance = CalcDistance(glm::vec3(position.x, 0.0f, position.z), destination);
    }
    if (auto* animations = motion->Animations())
        animations->PlayIdle();
}

Engine::Task<> SpeechGateBase::SpeechAsync(PlayerFlow& playerFlow, Localization::DynamicLocalizationBinding& localizedText,
                                           const std::string& text, float time, Engine::CancellationToken ct) {
    // Declared before the camera scope, so it is destroyed after it: the camera request finishes
    // first, then input is freed.
    InputBlockScope block{_playerInputService->BlockInput()};
    auto overrides = std::make_shared<Interaction::CameraTargetingOverrides>();
    overrides->WithCameraDistance(kCameraDistance);
    CameraRequestScope camera{_cameraTargetingService->Enqueue(playerFlow.GetTransform(), overrides)};
    // The bubble waits for the camera to reach the player, so its time does not run during the
    // camera's move.
    co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*camera.handle, ct);
    _speechBubbles->ShowSpeech(*playerFlow.GetTransform(), localizedText, text, time);
    // The camera and the input block are held through this wait: a `time` of 3 keeps them for 3.5
    // s.
    co_await Engine::Delay(double(time) + kSpeechTail, ct);
}

void SpeechGateBase::FocusTarget(Engine::Transform* target) { _tutorialScreenFocus->FocusTarget(target); }

} // namespace Tarnvale::Gameplay::Player
