#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Color.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class Animator;
class Material;
class MeshRenderer;
class MultiAimConstraint;
class MultiPositionConstraint;
class ParticleSystem;
class Rig;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}

namespace Tarnvale::Gameplay::Combat {

class IWeaponAgent;

/// The vacuum's machine: a rig of arms that reach for the point `_targetHeight` above the target
/// while a suction runs, the suction's effects and the machine's animator ("Play", "Idle"). Its
/// object is shown only while sucking. The arms' weights follow authored curves sampled at the
/// share of the suction left (1 at its start, 0 at its end). Where the arms stood while the owner
/// kept still is remembered, so that a suction broken off leaves tinted splashes there.
/// Main thread.
class CleanerVisual : public Engine::Component {
public:
    struct MultiPositionSettings {
        Engine::MultiPositionConstraint* MultiPositionConstraint = nullptr;
        Engine::AnimationCurve Curve;
        /// The constrained object's last recorded world position; zero: none.
        glm::vec3 OldPosition{0.0f};

        static const Engine::FieldList<MultiPositionSettings>& Fields();
    };
    struct MultiAimSettings {
        Engine::MultiAimConstraint* MultiAimConstraint = nullptr;
        Engine::AnimationCurve Curve;

        static const Engine::FieldList<MultiAimSettings>& Fields();
    };

    static const int Play;
    static const int Idle;

    CleanerVisual() = default;
    CleanerVisual(const CleanerVisual& other);
    ~CleanerVisual() override;

    /// Keeps the service for the splashes and hides the machine.
    void Init(std::shared_ptr<Vfx::VfxService> vfxService);
    /// One suction of `_duration` seconds on `target`. With `needLevel` only the attack effect
    /// runs, the rig stays home. Ends normally after the suction time, or as cancelled when `ct`
    /// fires (a cancel after the rig was put away touches nothing). `material` (may be null:
    /// the renderers keep their own) dresses the machine's renderers.
    Engine::Task<> StartAttackAsync(Engine::Transform* target, IWeaponAgent& agent, bool needLevel, Engine::Color acidColor,
                                    std::shared_ptr<Engine::Material> material, Engine::CancellationToken ct);
    /// Puts the rig home: splashes at the recorded positions, "Idle", the machine hidden. Nothing
    /// when the rig is home already.
    void RemoveTarget();
    /// Puts the rig home and hides the machine without splashes or "Idle": the weapon is leaving
    /// its owner (back to its pool, or the level ending), and a machine left out would show at
    /// rest on its next owner.
    void PutAway();

    Engine::Transform* DefaultTarget() const { return _defaultTarget; }
    float Duration() const { return _duration; }
    const Engine::Color& CurrentAcidColor() const { return _acidColor; }
    std::vector<MultiPositionSettings>& PositionSettings() { return _multiPositionSettings; }
    std::vector<MultiAimSettings>& AimSettings() { return _multiAimSettings; }

    /// Authoring, for machines built by code.
    void SetRig(Engine::Transform* defaultTarget, std::vector<Engine::Rig*> rigs, Engine::MultiPositionConstraint* base) {
        _defaultTarget = defaultTarget;
        _rigs = std::move(rigs);
        _multiPositionConstraintBase = base;
    }
    void SetTiming(float duration, float targetHeight) {
        _duration = duration;
        _targetHeight = targetHeight;
    }
    void SetLooks(Engine::Animator* animator, std::vector<Engine::MeshRenderer*> renderers, Engine::ParticleSystem* attackVfx,
                  Engine::ParticleSystem* endVfx, Vfx::VfxId deathVfxId) {
        _animator = animator;
        _cleanerMeshRenderers = std::move(renderers);
        _attackVfx = attackVfx;
        _endVfx = endVfx;
        _deathVfxId = std::move(deathVfxId);
    }

    static const Engine::FieldList<CleanerVisual>& Fields();

private:
    void RefreshCleaner();
    void PlayVfxCleaner();
    void SetActive(bool active);
    void Rehome();

    Engine::Transform* _defaultTarget = nullptr;
    float _rigWeight = 1.0f;
    std::vector<Engine::Rig*> _rigs;
    Engine::MultiPositionConstraint* _multiPositionConstraintBase = nullptr;
    std::vector<MultiPositionSettings> _multiPositionSettings;
    std::vector<MultiAimSettings> _multiAimSettings;
    std::vector<Engine::MeshRenderer*> _cleanerMeshRenderers;
    Engine::Animator* _animator = nullptr;
    float _duration = 1.5f;
    float _targetHeight = 0.5f;
    Vfx::VfxId _deathVfxId;
    Engine::ParticleSystem* _attackVfx = nullptr;
    Engine::ParticleSystem* _endVfx = nullptr;

    float _curTime = 0.0f;
    std::shared_ptr<Vfx::VfxService> _vfxService;
    Engine::Color _acidColor = Engine::Color(0, 0, 0, 0);
};

} // namespace Tarnvale::Gameplay::Combat
