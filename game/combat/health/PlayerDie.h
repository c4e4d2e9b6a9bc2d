#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/combat/health/Die.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/IPlayerWorldObject.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Services::Analytics {
class IAnalyticsService;
class ITutorialAnalyticsTracker;
} // namespace Tarnvale::Services::Analytics
namespace Tarnvale::World {
class ILevelRun;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}
namespace Tarnvale::Gameplay::Hud {
class IHudExpeditions;
}
namespace Tarnvale::Gameplay::Interaction {
class CameraProvider;
}
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
class PlayerInputService;
class PlayerInteraction;
class PlayerSpawner;
class PlayerView;
} // namespace Tarnvale::Gameplay::Player

namespace Tarnvale::Gameplay::Combat {

/// The player's death: it announces the death, reports "player_death", blocks the input, plays
/// the sound, the death animation for `_duration` seconds and the effect, hides the body, frees the
/// input and announces the end (which the HUD answers with RespawnPlayerAsync). The respawn ends
/// the player's interactions and clears the player, whose spawner then spawns it afresh at the
/// current checkpoint after its interval; the camera waits at the checkpoint meanwhile.
class PlayerDie : public Die, public Hud::IHudPlayer, public World::IPlayerRespawnSource {
public:
    PlayerDie() = default;
    PlayerDie(const PlayerDie& other)
        : Die(other), _duration(other._duration), _deathVfxId(other._deathVfxId), _deathSoundId(other._deathSoundId) {}

    /// At the very start of each death.
    Engine::Observable<Engine::Unit> OnDeathPlayerAsObservable() const { return _deathSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override {
        return _deathAnimEndSubject.AsObservable();
    }
    /// Right after the respawn cleared the player.
    Engine::Observable<Engine::Unit> OnRespawnAsObservable() const override { return _onRespawn.AsObservable(); }
    /// The respawn; callers start it without awaiting. Its one-frame wait ends with the level: a
    /// level left meanwhile ends the respawn there.
    Engine::Task<> RespawnPlayerAsync() override;
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override;
    Engine::Transform* PlayerTransform() const override;

    /// Authoring, for objects built by code.
    void Set(float duration, Vfx::VfxId deathVfxId, Audio::SoundId deathSoundId) {
        _duration = duration;
        _deathVfxId = std::move(deathVfxId);
        _deathSoundId = std::move(deathSoundId);
    }

    static const Engine::FieldList<PlayerDie>& Fields();

protected:
    /// Takes the player's siblings and services; InvalidOperationException when the level holds
    /// no player spawner or the object is not a player.
    void OnInit() override;
    Engine::Task<> OnDeath(Engine::CancellationToken ct) override;

private:
    void SendAnalytics();
    Engine::Task<Engine::Transform*> PlayDeathAnimationAsync(Engine::CancellationToken ct);

    float _duration = 1.5f;
    Vfx::VfxId _deathVfxId;
    Audio::SoundId _deathSoundId;
    std::shared_ptr<Vfx::VfxService> _vfx;
    std::shared_ptr<Audio::SoundService> _sounds;
    Player::PlayerSpawner* _playerSpawner = nullptr;
    Player::PlayerFlow* _flow = nullptr;
    Player::PlayerView* _view = nullptr;
    std::shared_ptr<Player::PlayerInputService> _playerInput;
    std::shared_ptr<Interaction::CameraProvider> _cameras;
    Player::PlayerInteraction* _interaction = nullptr;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Services::Analytics::ITutorialAnalyticsTracker> _tutorialAnalytics;
    std::shared_ptr<Hud::IHudExpeditions> _expeditionsService;
    std::shared_ptr<World::ILevelRun> _levelRun;
    Engine::Subject<Engine::Unit> _deathSubject;
    Engine::Subject<Engine::Unit> _deathAnimEndSubject;
    Engine::Subject<Engine::Unit> _onRespawn;
};

} // namespace Tarnvale::Gameplay::Combat
