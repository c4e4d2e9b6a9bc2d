#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"
#include "game/combat/targets/WeaponAttackTargetConfig.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class VibrationService;
}
namespace Tarnvale::Localization {
class WeaponAttackTargetData;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class Health;
class IAttackTargetToasts;
class IKnockbackConfig;
class Knockback;
class WeaponFlow;

/// The visible side of an attack target: one of its damage-state objects (0 destroyed … last
/// intact) for the current health, announced on a stream the target pays its rewards from; the
/// hit reaction (shake, flash, damage number, vibration); the level hint on a refused hit.
class WeaponAttackTargetView : public Interaction::WorldObjectComponentVisual {
public:
    WeaponAttackTargetView() = default;
    WeaponAttackTargetView(const WeaponAttackTargetView& other);
    ~WeaponAttackTargetView() override;

    /// Shows the state for `health`. The first call emits `weapon` once per state skipped from
    /// intact; later calls emit it once when the state changed, however many states it crossed.
    /// Throws "<parent> : state object not found" for a missing state object.
    virtual void ChangeState(float health, WeaponFlow* weapon);
    Engine::Observable<WeaponFlow*> OnStateChangedAsObservable() const { return _onStateChanged.AsObservable(); }
    int StatesCount() const { return static_cast<int>(_states.size()); }
    /// The index of the state shown now, or -1 before the first ChangeState.
    int CurrentStateIndex() const;

    /// The reaction to a weapon hit; a refusal shows the level hint when asked.
    void PlayHitReaction(bool success, int hitIndex, WeaponFlow* weapon, int damage, bool showNotEnoughLevelIfNeed,
                         glm::vec3 fromPosition);
    /// The reaction to a hit by a level object without a weapon: with a knockback config, the
    /// object's Knockback (if any) pushes it away from `fromTarget`, with no threshold of its own.
    void PlayHitReactionFromLevel(bool success, glm::vec3 fromTarget, int damage,
                                  const IKnockbackConfig* knockbackConfig, bool changeColor);
    /// Refreshes the open health bar, if any.
    void UpdateHealthView() {}
    /// Shows the health popup; kept until HideHealthPopup when asked (a gun in the owner's hands).
    void ShowHealthPopup(bool keepUntilHide) {
        _healthPopupShown = true;
        _healthPopupKept = _healthPopupKept || keepUntilHide;
    }
    void HideHealthPopup() { _healthPopupShown = _healthPopupKept = false; }
    /// Shows the health popup for the authored duration (scaled game time), then hides it unless
    /// it is kept; cancelling `ct` leaves it to the next show.
    Engine::Task<> ShowHealthDurationPopupAsync(Engine::CancellationToken ct);
    bool IsHealthPopupShown() const { return _healthPopupShown; }
    bool IsHealthPopupKept() const { return _healthPopupKept; }
    /// The hint's text while it has no translation: "Need level {0}" with the target's level.
    std::string NotEnoughLevelText() const;

    const WeaponAttackTargetConfig& Config() const { return _config; }
    /// The damage toasts' anchor (the view's own transform when none is authored).
    Engine::Transform* ToastAnchor() const;

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetHealth(Health* health) { _health = health; }
    std::vector<Engine::GameObject*>& States() { return _states; }

    static const Engine::FieldList<WeaponAttackTargetView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override { return _skinRenderers; }
    Health* GetHealth() const { return _health; }

private:
    void PlayShake(WeaponFlow* weapon);
    /// The object's Knockback when the weapon's record pushes; null otherwise (the hit shakes).
    Knockback* GetKnockback(const WeaponFlow* weapon) const;
    void ShowDamageToast(int damage);
    void RestartHitReaction();

    World::ConfigIdProvider* _configId = nullptr;
    Health* _health = nullptr;
    std::vector<Engine::GameObject*> _states;
    Engine::GameObject* _skin = nullptr;
    Engine::GameObject* _currentState = nullptr;
    WeaponAttackTargetType _targetType = WeaponAttackTargetType::Default;
    float _hitShowHealthPopupDuration = 2;
    std::string _hitNotEnoughLevelText = "Need level {0}";
    Engine::Transform* _hitNotEnoughLevelToastAnchor = nullptr;
    bool _hitDamageToast = true;
    float _hitDamageToastSpread = 1;
    bool _showHealthAmountText = false;
    bool _isBounceShake = false;
    bool _isWorldObject = false;
    bool _healthPopupShown = false;
    bool _healthPopupKept = false;

    std::shared_ptr<IAttackTargetToasts> _toasts;
    std::shared_ptr<Core::VibrationService> _vibration;
    std::shared_ptr<Localization::WeaponAttackTargetData> _localizedData;
    WeaponAttackTargetConfig _config;
    ShakeConfig _shakeConfig;
    /// The shake and flashes of the last hit reaction, killed by the next one (handles, not a
    /// token: a hit then registers and allocates nothing).
    std::vector<Engine::Tween> _hitReactionTweens;
    std::vector<Engine::MeshRenderer*> _skinRenderers;
    Engine::Subject<WeaponFlow*> _onStateChanged;
};

} // namespace Tarnvale::Gameplay::Combat
