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
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class VibrationService;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Ui {
class GameplayScreenPopups;
class HealthPopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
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
/// intact) for the current health, announced on a stream the target pays its rewards from, and
/// the death effect when it breaks; the hit reaction (shake or bounce, flash, the weapon's hit
/// effect and its sound for this kind of target, damage number, vibration); the level hint on a
/// refused hit; the health popup over the anchor after a hit, or for as long as it is kept.
class WeaponAttackTargetView : public Interaction::WorldObjectComponentVisual {
public:
    WeaponAttackTargetView() = default;
    WeaponAttackTargetView(const WeaponAttackTargetView& other);
    ~WeaponAttackTargetView() override;

    /// Shows the state for `health`. The first call emits `weapon` once per state skipped from
    /// intact; later calls emit it once when the state changed, however many states it crossed,
    /// and play the death effect on reaching state 0.
    /// Throws "<parent> : state object not found" for a missing state object.
    virtual void ChangeState(float health, WeaponFlow* weapon);
    Engine::Observable<WeaponFlow*> OnStateChangedAsObservable() const { return _onStateChanged.AsObservable(); }
    int StatesCount() const { return static_cast<int>(_states.size()); }
    /// The index of the state shown now, or -1 before the first ChangeState.
    int CurrentStateIndex() const;

    /// The reaction to a weapon hit; a refusal shows the level hint when asked. Allocates nothing
    /// once the popup is open and the effects are warm.
    void PlayHitReaction(bool success, int hitIndex, WeaponFlow* weapon, int damage, bool showNotEnoughLevelIfNeed,
                         glm::vec3 fromPosition);
    /// The reaction to a hit by a level object without a weapon: with a knockback config, the
    /// object's Knockback (if any) pushes it away from `fromTarget`, with no threshold of its own;
    /// the given effect and sound play when set.
    void PlayHitReactionFromLevel(bool success, glm::vec3 fromTarget, int damage, const IKnockbackConfig* knockbackConfig,
                                  bool changeColor, const Vfx::VfxId& hitVfxId = {}, const Audio::SoundId& hitSoundId = {});
    /// Refreshes the open health bar, if any (animated).
    void UpdateHealthView();
    /// Opens the health popup over the anchor when none is open and fills its bar; kept until
    /// HideHealthPopup when asked (a gun in the owner's hands).
    void ShowHealthPopup(bool keepUntilHide);
    /// Closes the popup, if open, and ends its keeping and its timer.
    void HideHealthPopup();
    /// The timed popup: kept ones are refreshed and stay; otherwise shown until the shield is gone,
    /// then closed at once when the health is gone too, else after the authored duration (scaled
    /// game time). Cancelling `ct` leaves the popup to whoever shows it next.
    Engine::Task<> ShowHealthDurationPopupAsync(Engine::CancellationToken ct);
    bool IsHealthPopupShown() const;
    bool IsHealthPopupKept() const { return _keepHealthPopupUntilHide; }
    /// The running popup, or null.
    Ui::HealthPopupScreenPresenter* HealthPopupScreenPresenter() const { return _healthPopup.get(); }
    /// The hint's text while it has no translation: "Need level {0}" with the target's level.
    std::string NotEnoughLevelText() const;

    const WeaponAttackTargetConfig& Config() const { return _config; }
    /// The damage toasts' anchor (the view's own transform when none is authored).
    Engine::Transform* ToastAnchor() const;

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetHealth(Health* health) { _health = health; }
    std::vector<Engine::GameObject*>& States() { return _states; }
    void SetTargetType(WeaponAttackTargetType type) { _targetType = type; }
    void SetDeathVfxId(Vfx::VfxId id) { _deathVfxId = std::move(id); }
    void SetIsWorldObject(bool value) { _isWorldObject = value; }
    void SetIsBounceShake(bool value) { _isBounceShake = value; }
    void SetHitShowHealthPopupDuration(float seconds) { _hitShowHealthPopupDuration = seconds; }

    static const Engine::FieldList<WeaponAttackTargetView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override { return _skinRenderers; }
    Health* GetHealth() const { return _health; }

private:
    void PlayShake(WeaponFlow* weapon, int hitIndex);
    void PlayBounceShake(int hitIndex);
    /// The object's Knockback when the weapon's record pushes; null otherwise (the hit shakes).
    Knockback* GetKnockback(const WeaponFlow* weapon) const;
    void ShowDamageToast(int damage);
    void RestartHitReaction();
    void PlayVfx(const Vfx::VfxId& id);
    void PlaySound(const Audio::SoundId* id);
    void SetBar(bool animated);
    /// The hit's popup: as ShowHealthDurationPopupAsync, timed by tweens the next hit kills, so a
    /// hit starts no task.
    void ShowHealthPopupForHit();
    void StartHealthPopupCountdown();

    World::ConfigIdProvider* _configId = nullptr;
    Health* _health = nullptr;
    std::vector<Engine::GameObject*> _states;
    Engine::GameObject* _skin = nullptr;
    Vfx::VfxId _deathVfxId;
    Engine::Animator* _shakeAnimator = nullptr;
    /// The bounce clips by the animator's state names, one per hit of a combo.
    std::vector<std::string> _shakeClips;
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
    bool _keepHealthPopupUntilHide = false;

    std::shared_ptr<IAttackTargetToasts> _toasts;
    std::shared_ptr<Core::VibrationService> _vibration;
    std::shared_ptr<Localization::WeaponAttackTargetData> _localizedData;
    std::shared_ptr<Vfx::VfxService> _vfx;
    std::shared_ptr<Audio::SoundService> _sounds;
    Ui::GameplayScreenPopups* _popups = nullptr;
    /// Keeps the popups' owner (the HUD presenter, or the registry itself) alive while used.
    std::shared_ptr<void> _popupsOwner;
    std::shared_ptr<Ui::HealthPopupScreenPresenter> _healthPopup;
    /// The timed popup's wait for the shield, then its countdown; killed by the next hit.
    Engine::Tween _healthPopupTimer;
    WeaponAttackTargetConfig _config;
    ShakeConfig _shakeConfig;
    /// The shake and flashes of the last hit reaction, killed by the next one (handles, not a
    /// token: a hit then registers and allocates nothing).
    std::vector<Engine::Tween> _hitReactionTweens;
    std::vector<Engine::MeshRenderer*> _skinRenderers;
    Engine::Subject<WeaponFlow*> _onStateChanged;
};

} // namespace Tarnvale::Gameplay::Combat
