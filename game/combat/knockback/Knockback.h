#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/AutoResetCompletionSource.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/IKnockback.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Player {
class PlayerMotion;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}

namespace Tarnvale::Gameplay::Combat {

class WeaponFlow;

/// Pushes its object away from a hit: the player through its motion, one fixed step per rendered
/// frame with the power fading linearly to nothing; any other object by a position tween on the
/// fixed update. The object's own weapon attack is paused for the push and resumed after it, and
/// from `_powerToVfxPlay` on a trail plays at each of `_vfxParents` (left in the world for a
/// 0.35 s tail when the push ends). A request while a push runs is ignored; a power or duration
/// below 0.001 does nothing, as does a request before Init or after a clear. A clear ends the push
/// without resuming the weapon. A push is played by one loop that lives from Init to Clear, fed one
/// request at a time (the trails by a second one), so a knockback allocates nothing. Main thread only.
class Knockback : public World::WorldObjectComponentBase, public World::IKnockback {
public:
    static constexpr float kMinValue = 0.001f;
    static constexpr float kVfxTail = 0.35f;

    Knockback() = default;
    Knockback(const Knockback& other)
        : WorldObjectComponentBase(other), _vfxId(other._vfxId), _vfxParents(other._vfxParents),
          _powerToVfxPlay(other._powerToVfxPlay) {}
    ~Knockback() override;

    /// A weapon's push with its current level record; a zero `fromPosition` pushes away from the
    /// weapon's owner. Started without awaiting.
    void PlayKnockback(WeaponFlow& weapon, glm::vec3 fromPosition);
    /// Starts the push: its first step is taken inside this call, the rest on the frames after.
    void PlayKnockbackWork(glm::vec3 fromPosition, float power, float duration);
    bool IsKnockback() const { return _isKnockback; }
    bool IsRunning() const override { return IsKnockback(); }
    /// The trail objects playing now.
    const std::vector<Engine::GameObject*>& VfxObjects() const { return _vfxList; }

    /// Authoring, for objects built by code.
    void SetVfx(Vfx::VfxId id, std::vector<Engine::Transform*> parents, float powerToVfxPlay) {
        _vfxId = std::move(id);
        _vfxParents = std::move(parents);
        _powerToVfxPlay = powerToVfxPlay;
    }

    static const Engine::FieldList<Knockback>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    struct PushRequest {
        glm::vec3 fromPosition{0.0f};
        float power = 0.0f;
        float duration = 0.0f;
    };
    enum class VfxPhase { Idle, Push, Tail };

    Engine::Task<> PushLoopAsync(Engine::CancellationToken ct);
    Engine::Task<> VfxLoopAsync(Engine::CancellationToken ct);
    /// Replaces the trails playing (or in their tail) with new ones for a push of `duration`.
    void PlayVfx(float duration);
    /// One frame of the trails: the push's frames counted down, then the tail in game time.
    void StepVfx(float deltaTime);
    void VfxClear();
    /// Ends both loops (a push in progress stops where it is) and drops the trails' state.
    void EndLoops();

    Vfx::VfxId _vfxId;
    std::vector<Engine::Transform*> _vfxParents;
    float _powerToVfxPlay = 0.0f;
    Player::PlayerMotion* _playerMotion = nullptr;
    std::shared_ptr<Vfx::VfxService> _vfxService;
    std::vector<Engine::GameObject*> _vfxList;

    std::unique_ptr<Engine::CancellationTokenSource> _loopsCts;
    Engine::AutoResetCompletionSource<PushRequest> _pushRequests;
    Engine::AutoResetCompletionSource<> _vfxStarts;
    bool _isKnockback = false;
    bool _vfxLoopRunning = false;
    Engine::Tween _pushTween;
    VfxPhase _vfxPhase = VfxPhase::Idle;
    float _vfxPushLeft = 0.0f;
    double _vfxTailElapsed = 0.0;
};

} // namespace Tarnvale::Gameplay::Combat
