#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/health/Die.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Combat {

class CreatureMotion;
class EnemyView;

/// An enemy's death: the enemy-died report and the body's collider off in the call that emptied
/// the health, the walk stopped and the death sound; then, a frame later, the death animation for
/// `_duration` seconds of game time and the effect where the body fell. On creature templates it
/// sits after EnemyView, whose skin it takes at init.
class EnemySimpleDie : public Die {
public:
    EnemySimpleDie() = default;
    EnemySimpleDie(const EnemySimpleDie& other)
        : Die(other), _duration(other._duration), _deathVfxId(other._deathVfxId), _deathSoundId(other._deathSoundId) {}

    /// Authoring, for objects built by code.
    void Set(float duration, Vfx::VfxId deathVfxId, Audio::SoundId deathSoundId) {
        _duration = duration;
        _deathVfxId = std::move(deathVfxId);
        _deathSoundId = std::move(deathSoundId);
    }

    static const Engine::FieldList<EnemySimpleDie>& Fields();

protected:
    /// Takes the flow, its motion and view, the services; switches the skin's collider back on
    /// (a pooled enemy died with it off).
    void OnInit() override;
    Engine::Task<> OnDeath(Engine::CancellationToken ct) override;

private:
    void SetSkinCollider(bool enabled);
    Engine::Task<Engine::Transform*> PlayDeathAnimationAsync(Engine::CancellationToken ct);

    float _duration = 1.2f;
    Vfx::VfxId _deathVfxId;
    Audio::SoundId _deathSoundId;
    EnemyView* _view = nullptr;
    CreatureMotion* _motion = nullptr;
    std::shared_ptr<Vfx::VfxService> _vfx;
    std::shared_ptr<Audio::SoundService> _sounds;
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Gameplay::Combat
