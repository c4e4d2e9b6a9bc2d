/*
 * Runs the player's death and return as two coroutines that meet through subjects. OnDeath sends
 * its start signal, holds the input while the sound, animation and effect play, hides the view and
 * sends the end signal. RespawnPlayerAsync, started from outside, clears the player, points the
 * camera at the spawner's checkpoint and shows the view again. Both work on the siblings and
 * services that OnInit takes, so OnInit must have run first. A cancel during OnDeath's waits frees
 * the input but sends no end signal.
 */
#include "game/combat/health/PlayerDie.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/player/views/PlayerView.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
/// Frees an input block on every way out of the death sequence.
class InputBlockGuard {
public:
    explicit InputBlockGuard(std::shared_ptr<Engine::IDisposable> block) : _block(std::move(block)) {}
    // Not copyable: a copy would hold the same block and could free it while the first guard still
    // needs it.
    InputBlockGuard(const InputBlockGuard&) = delete;
    InputBlockGuard& operator=(const InputBlockGuard&) = delete;
    ~InputBlockGuard() { Release(); }
    void Release() {
        // The member is emptied before Dispose, so the destructor that follows an explicit Release
        // finds nothing and the block is disposed once.
        if (auto block = std::move(_block))
            block->Dispose();
    }

private:
    std::shared_ptr<Engine::IDisposable> _block;
};
} // namespace

const Engine::FieldList<PlayerDie>& PlayerDie::Fields() {
    using S = PlayerDie;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerDie")
                                                   .Base(Die::Fields())
                                                   .Field("_duration", &S::_duration)
                                                   .Field("_deathVfxId", &S::_deathVfxId)
                                                   .Field("_deathSoundId", &S::_deathSoundId);
    return fields;
}

void PlayerDie::OnInit() {
    Die::OnInit();
    _flow = GetFlow<Player::PlayerFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("PlayerDie sits on no player.");
    _view = _flow->Get<Player::PlayerView>();
    _interaction = _flow->Get<Player::PlayerInteraction>();
    // Services taken with TryResolve may be absent, so their uses check for null. The input and
    // analytics services are used without a check and therefore come from Resolve.
    _vfx = _flow->TryResolve<Vfx::VfxService>();
    _sounds = _flow->TryResolve<Audio::SoundService>();
    _playerInput = _flow->Resolve<Player::PlayerInputService>();
    _cameras = _flow->Resolve<Interaction::CameraProvider>();
    _analyticsService = _flow->Resolve<Services::Analytics::IAnalyticsService>();
    _tutorialAnalytics = _flow->TryResolve<Services::Analytics::ITutorialAnalyticsTracker>();
    _expeditionsService = _flow->TryResolve<Hud::IHudExpeditions>();
    _levelRun = _flow->TryResolve<World::ILevelRun>();
    // Reset first, so that a repeated init cannot keep an earlier spawner when the search finds
    // none.
    _playerSpawner = nullptr;
    if (auto* spawner = _flow->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Player::PlayerSpawnerFlow>())
        _playerSpawner = spawner->Get<Player::PlayerSpawner>();
    if (!_playerSpawner)
        throw Engine::InvalidOperationException("Player '" + _flow->ObjectName() + "' finds no player spawner in the level.");
}

const Engine::IReadOnlyReactiveProperty<int>& PlayerDie::EnemiesCount() const { return _flow->EnemiesCount(); }

// Null until OnInit has taken the flow.
Engine::Transform* PlayerDie::PlayerTransform() const { return _flow ? _flow->GetTransform() : nullptr; }

void PlayerDie::SendAnalytics() {
    Services::Analytics::AnalyticsMessage message;
    // An expedition takes precedence over the tutorial's last mission; with neither service the
    // level name is an empty string.
    const bool expedition = _expeditionsService && _expeditionsService->IsExpedition();
    message.Add("level_name", expedition ? std::string("expedition")
                                         : (_tutorialAnalytics ? _tutorialAnalytics->LastMission() : std::string()));
    message.Add("amount", 0);
    _analyticsService->ReportEvent("player_death", message);
}

Engine::Task<> PlayerDie::OnDeath(Engine::CancellationToken ct) {
    _deathSubject.OnNext(Engine::Unit{});
    SendAnalytics();
    // From here on each way out, a cancelled wait included, frees the input through the guard.
    InputBlockGuard block(_playerInput->BlockInput());
    co_await Engine::Yield(Engine::PlayerLoopTiming::FixedUpdate, ct);
    if (_sounds)
        _sounds->RequestSoundPlay(_deathSoundId);
    Engine::Transform* deathPoint = co_await PlayDeathAnimationAsync(ct);
    if (_vfx && !_deathVfxId.IsEmpty()) {
        // The position is read after the animation's wait, so the effect starts where the death
        // point ended up, or at the player's own position when there is none. The quaternion takes
        // w first, so this one means no rotation.
        const glm::vec3 at = deathPoint ? deathPoint->Position() : _flow->GetTransform()->Position();
        _vfx->PlayOnceAsync(_deathVfxId, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).Forget();
    }
    // Idle is requested while the body is still active, and a frame passes before it is hidden.
    if (Player::PlayerAnimations* animations = _view ? _view->Animations() : nullptr)
        animations->PlayIdle();
    co_await Engine::NextFrame(ct);
    if (_view)
        _view->GetGameObject()->SetActive(false);
    // Freed before the end signal, because a subscriber may start the respawn from inside OnNext
    // and must not find the input still blocked.
    block.Release();
    _deathAnimEndSubject.OnNext(Engine::Unit{});
}

Engine::Task<Engine::Transform*> PlayerDie::PlayDeathAnimationAsync(Engine::CancellationToken ct) {
    co_await Engine::NextFrame(ct);
    Player::PlayerAnimations* animations = _view ? _view->Animations() : nullptr;
    Engine::Transform* deathPoint = animations ? animations->PlayDie() : nullptr;
    // The wait does not depend on the animation: without a view the death still takes one frame
    // and then `_duration`, 1.5 seconds by default.
    co_await Engine::Delay(_duration, ct);
    co_return deathPoint;
}

Engine::Task<> PlayerDie::RespawnPlayerAsync() {
    // The clear below ends this object's own run, so what the rest needs is held here.
    Player::PlayerFlow* flow = _flow;
    Player::PlayerView* view = _view;
    Player::PlayerSpawner* spawner = _playerSpawner;
    const std::shared_ptr<Interaction::CameraProvider> cameras = _cameras;
    const std::shared_ptr<World::ILevelRun> levelRun = _levelRun;
    if (!flow)
        co_return;
    if (_interaction)
        _interaction->ExitInteract();
    flow->Clear();
    // Sent before the first wait, so subscribers hear it in the same call as the clear.
    _onRespawn.OnNext(Engine::Unit{});
    // The camera and the view go with the level: a level left in this frame ends the respawn here.
    const Engine::CancellationToken level = levelRun ? levelRun->LevelToken() : Engine::CancellationToken::None();
    try {
        co_await Engine::NextFrame(level);
    } catch (const Engine::OperationCanceledException&) {
        // Callers do not await this task, so a cancelled wait ends it quietly here.
        co_return;
    }
    Engine::VirtualCamera* camera = cameras ? cameras->PlayerCamera() : nullptr;
    // Without a camera or a checkpoint the follow target stays as it was, and the view is shown
    // all the same.
    if (Engine::Transform* checkpoint = spawner ? spawner->GetSpawnPoint() : nullptr; camera && checkpoint)
        camera->SetFollow(checkpoint);
    if (view)
        view->GetGameObject()->SetActive(true);
}

} // namespace Tarnvale::Gameplay::Combat
