/*
 * Shows how damaged an attack target is and plays its response to hits. OnInit looks up the
 * services and collects the skin renderers; after that the damage state comes in through
 * ChangeState and a hit through PlayHitReaction or PlayHitReactionFromLevel. Both hit methods
 * begin with RestartHitReaction, which ends the tweens and popup timer of the last hit before new
 * ones start. Hits, direct callers and the async method share one health popup, and the keep flag
 * decides whether a hit gives it a closing timer. OnClear drops this run-time state, so the next
 * ChangeState counts as a first one again.
 */
#include "game/combat/targets/WeaponAttackTargetView.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/health/Health.h"
#include "game/combat/knockback/IKnockbackConfig.h"
#include "game/combat/knockback/Knockback.h"
#include "game/combat/targets/IAttackTargetToasts.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"


namespace Tarnvale::Gameplay::Combat {

namespace {
// Powers and durations below this count as switched off in GetKnockback and PlayShake; the
// comparison is strict, so a value equal to it still plays.
constexpr float kNone = 0.001f;

// Picks an even random offset between -spread and spread, or 0 when spread is zero or negative,
// which also keeps a reversed range out of the distribution. The generator is seeded once, on the
// first call, and shared by the views.
float SpreadRoll(float spread) {
    static std::mt19937 engine{Engine::RunSeed::Next()};
    return spread > 0 ? std::uniform_real_distribution<float>(-spread, spread)(engine) : 0.0f;
}
} // namespace

const Engine::FieldList<WeaponAttackTargetView>& WeaponAttackTargetView::Fields() {
    // Built once, on the first call. It lists the same members as the copy constructor, so a new
    // authored member has to be added in both places.
    static const Engine::FieldList<WeaponAttackTargetView> fields =
        Engine::FieldList<WeaponAttackTargetView>("WeaponAttackTargetView")
            .Field("_configId", &WeaponAttackTargetView::_configId)
            .Field("_health", &WeaponAttackTargetView::_health)
            .Field("_states", &WeaponAttackTargetView::_states)
            .Field("_skin", &WeaponAttackTargetView::_skin)
            .Field("_deathVfxId", &WeaponAttackTargetView::_deathVfxId)
            .Field("_shakeAnimator", &WeaponAttackTargetView::_shakeAnimator)
            .Field("_shakeClips", &WeaponAttackTargetView::_shakeClips)
            .Field("_targetType", &WeaponAttackTargetView::_targetType)
            .Field("_hitShowHealthPopupDuration", &WeaponAttackTargetView::_hitShowHealthPopupDuration)
            .Field("_hitNotEnoughLevelText", &WeaponAttackTargetView::_hitNotEnoughLevelText)
            .Field("_hitNotEnoughLevelToastAnchor", &WeaponAttackTargetView::_hitNotEnoughLevelToastAnchor)
            .Field("_hitDamageToast", &WeaponAttackTargetView::_hitDamageToast)
            .Field("_hitDamageToastSpread", &WeaponAttackTargetView::_hitDamageToastSpread)
            .Field("_showHealthAmountText", &WeaponAttackTargetView::_showHealthAmountText)
            .Field("_isBounceShake", &WeaponAttackTargetView::_isBounceShake)
            .Field("_isWorldObject", &WeaponAttackTargetView::_isWorldObject);
    return fields;
}

// Copies the authored members only. Services, popup, tweens, current state and subscribers start
// out empty, so a copy shares no running reaction with its source and needs its own OnInit. The
// pointers are taken over as they are.
WeaponAttackTargetView::WeaponAttackTargetView(const WeaponAttackTargetView& other)
    : Interaction::WorldObjectComponentVisual(other),
      _configId(other._configId),
      _health(other._health),
      _states(other._states),
      _skin(other._skin),
      _deathVfxId(other._deathVfxId),
      _shakeAnimator(other._shakeAnimator),
      _shakeClips(other._shakeClips),
      _targetType(other._targetType),
      _hitShowHealthPopupDuration(other._hitShowHealthPopupDuration),
      _hitNotEnoughLevelText(other._hitNotEnoughLevelText),
      _hitNotEnoughLevelToastAnchor(other._hitNotEnoughLevelToastAnchor),
      _hitDamageToast(other._hitDamageToast),
      _hitDamageToastSpread(other._hitDamageToastSpread),
      _showHealthAmountText(other._showHealthAmountText),
      _isBounceShake(other._isBounceShake),
      _isWorldObject(other._isWorldObject) {}

// The reaction's tweens are linked to the view's own objects and go with them; the tween manager
// may be gone already here.
WeaponAttackTargetView::~WeaponAttackTargetView() = default;

void WeaponAttackTargetView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    // The configs are required, while the services below are looked up with TryResolve and may be
    // null; each use of them checks first, so a level without sounds or toasts still runs.
    const auto configs = flow->Resolve<Core::IConfigsService>();
    _config = Core::ConfigsServiceExtension::Get<WeaponAttackTargetConfig>(*configs, _configId ? _configId->Id() : std::string());
    _shakeConfig = Core::ConfigsServiceExtension::Get<ShakeConfig>(*configs, ShakeConfig::kConfigId);
    _toasts = flow->TryResolve<IAttackTargetToasts>();
    _vibration = flow->TryResolve<Core::VibrationService>();
    _localizedData = flow->TryResolve<Localization::WeaponAttackTargetData>();
    _vfx = flow->TryResolve<Vfx::VfxService>();
    _sounds = flow->TryResolve<Audio::SoundService>();
    // Cleared before the lookup, so that a repeated init that finds neither source does not keep a
    // pointer from the last one.
    _popups = nullptr;
    _popupsOwner.reset();
    if (auto hud = flow->TryResolve<Hud::GameplayScreenPresenter>()) {
        // This raw pointer leads into the presenter, so the presenter itself is held as the owner;
        // otherwise the popups could go while still in use.
        _popups = &hud->ScreenPopups();
        _popupsOwner = hud;
    } else if (auto popups = flow->TryResolve<Ui::GameplayScreenPopups>()) {
        _popups = popups.get();
        _popupsOwner = popups;
    }
    // Emptied first because init can follow a clear. The list has to be filled before
    // PrepareColorState, as GetSkinRenderers hands this very list to the base class.
    _skinRenderers.clear();
    if (_skin)
        _skin->GetComponentsInChildren(_skinRenderers, true);
    PrepareColorState();
    // A shake and one flash per skin renderer.
    _hitReactionTweens.reserve(_skinRenderers.size() + 1);
    // Made now, so that a hit's popup, effect or turn takes them without allocating.
    GetGameObject()->GetHandle();
    GetTransform()->GetHandle();
    ToastAnchor()->GetHandle();
    // Puts the view at its parent's origin, whatever offset it had before.
    GetTransform()->SetLocalPosition(glm::vec3(0));
}

// Ends the tweens and closes the popup while the view's own state is still whole, and lets the
// base class clear last. With the current state null, the next ChangeState takes the first-call
// path.
void WeaponAttackTargetView::OnClear() {
    RestartHitReaction();
    HideHealthPopup();
    _currentState = nullptr;
    Interaction::WorldObjectComponentVisual::OnClear();
}

int WeaponAttackTargetView::CurrentStateIndex() const {
    const auto it = std::find(_states.begin(), _states.end(), _currentState);
    // The null check matters when the list has an empty slot: the search would match it before any
    // state is shown and report that slot's index instead of -1.
    return _currentState && it != _states.end() ? static_cast<int>(it - _states.begin()) : -1;
}

// Hides the state objects, picks one by the share of health left and tells the subscribers.
// Without state objects it does nothing, so no stream event comes either.
void WeaponAttackTargetView::ChangeState(float health, WeaponFlow* weapon) {
    if (_states.empty())
        return;
    for (auto* state : _states)
        if (state)
            state->SetActive(false);
    const int last = StatesCount() - 1;
    const float max = _health ? _health->MaxHealth() : 0.0f;
    // A missing Health or a maximum of 0 gives fraction 0, the destroyed state, and avoids a
    // division by zero. The clamp keeps the index below inside the list when health is negative or
    // above the maximum.
    const float fraction = max > 0 ? std::clamp(health / max, 0.0f, 1.0f) : 0.0f;
    // Rounding up keeps state 0 for a fraction of exactly 0. With 4 states (last = 3) and a
    // maximum of 100, health 100 gives 3, 50 gives ceil(1.5) = 2, 1 gives 1 and 0 gives 0.
    const int index = static_cast<int>(std::ceil(fraction * static_cast<float>(last)));
    Engine::GameObject* next = _states[static_cast<size_t>(index)];
    if (!next) {
        auto* parent = GetTransform()->Parent();
        throw Engine::InvalidOperationException((parent ? parent->GetGameObject()->Name() : GetGameObject()->Name()) +
                                                " : state object not found");
    }
    next->SetActive(true);
    const bool first = _currentState == nullptr;
    // A target first shown already destroyed gets its state 0 object without the death effect.
    if (index == 0 && !first)
        PlayVfx(_deathVfxId);
    // On a first call previous falls back to next, so a target that starts intact skips both
    // branches below and emits nothing.
    Engine::GameObject* previous = _currentState ? _currentState : next;
    // Set before the stream emits, so a subscriber that asks for CurrentStateIndex gets the new
    // state.
    _currentState = next;
    if (first && index < last) {
        // One event for each step already lost: with 4 states and a first index of 1, last - index
        // = 2 events.
        for (int i = 0; i < last - index; ++i)
            _onStateChanged.OnNext(weapon);
    } else if (previous != next) {
        _onStateChanged.OnNext(weapon);
    }
}

// Runs at the start of both hit reactions and on clear. Clearing the vector keeps the capacity
// reserved in OnInit, so later hits can refill it without allocating.
void WeaponAttackTargetView::RestartHitReaction() {
    for (Engine::Tween& tween : _hitReactionTweens)
        tween.Kill();
    _hitReactionTweens.clear();
    // A new hit cuts the last one's popup timer; the popup stays for the next one to close.
    _healthPopupTimer.Kill();
}

void WeaponAttackTargetView::PlayVfx(const Vfx::VfxId& id) {
    if (_vfx && !id.IsEmpty())
        _vfx->PlayOnce(id, *GetTransform());
}

// Null is a valid id here: PlayHitReaction passes it when the hit has no weapon attack to ask for
// a sound.
void WeaponAttackTargetView::PlaySound(const Audio::SoundId* id) {
    if (_sounds && id && !id->IsEmpty())
        _sounds->RequestSoundPlay(*id);
}

// Serves the level hint and the damage numbers, and the health popup is opened over it too.
Engine::Transform* WeaponAttackTargetView::ToastAnchor() const {
    return _hitNotEnoughLevelToastAnchor ? _hitNotEnoughLevelToastAnchor : GetTransform();
}

std::string WeaponAttackTargetView::NotEnoughLevelText() const {
    std::string text = _hitNotEnoughLevelText;
    const std::string level = std::to_string(_config.WeaponLevel);
    // Replaces each "{0}" and goes on searching behind the inserted digits. For "Need level {0}"
    // and level 7 the mark is found at 11, its three characters become "7", and the search resumes
    // at 12.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + level.size()))
        text.replace(at, 3, level);
    return text;
}

// Returns null for a missing weapon, a missing upgrade record, a power or duration below kNone, or
// an object without a Knockback. PlayHitReaction takes null as the sign to shake instead.
Knockback* WeaponAttackTargetView::GetKnockback(const WeaponFlow* weapon) const {
    const auto* level = weapon ? weapon->UpgradeConfigProp().Value() : nullptr;
    if (!level || level->KnockbackPower < kNone || level->KnockbackDuration < kNone || !GetFlow())
        return nullptr;
    Knockback* knockback = nullptr;
    GetFlow()->TryGet(knockback);
    return knockback;
}

// Plays the response in one of three ways: a full one on success, a shake with the level hint on a
// refusal that asks for it, and otherwise sound and vibration alone. A null weapon is allowed; it
// means no push, shake, hit effect or sound.
void WeaponAttackTargetView::PlayHitReaction(bool success, int hitIndex, WeaponFlow* weapon, int damage,
                                             bool showNotEnoughLevelIfNeed, glm::vec3 fromPosition) {
    // Has to come before anything below, since the steps that follow add their tweens to the list
    // this empties.
    RestartHitReaction();
    const WeaponAttackBase* attack = weapon ? weapon->Get<WeaponAttackBase>() : nullptr;
    if (success) {
        // Push and shake exclude each other, so the two do not move the target in the same hit.
        if (Knockback* knockback = GetKnockback(weapon))
            knockback->PlayKnockback(*weapon, fromPosition);
        else
            PlayShake(weapon, hitIndex);
        ChangeColorState(0, 0.6f, Engine::Ease::InSine, _hitReactionTweens);
        if (attack && !attack->HitVfxId().IsEmpty())
            PlayVfx(_isWorldObject ? attack->HitVfxWorldObjectId() : attack->HitVfxId());
        ShowHealthPopupForHit();
        ShowDamageToast(damage);
    } else if (showNotEnoughLevelIfNeed) {
        PlayShake(weapon, hitIndex);
        if (_toasts && _localizedData)
            _toasts->ShowTextToast(ToastAnchor()->Position(), _localizedData->HitNotEnoughLevel(), NotEnoughLevelText(),
                                   std::to_string(_config.WeaponLevel));
    }
    // Refused or not, the blow is heard and felt.
    PlaySound(attack ? attack->GetHitSoundByType(_targetType) : nullptr);
    if (_vibration)
        _vibration->Vibrate();
}

// Differs from the weapon version in that there is no shake and no level hint, and the effect,
// sound and push come from the arguments.
void WeaponAttackTargetView::PlayHitReactionFromLevel(bool success, glm::vec3 fromTarget, int damage,
                                                       const IKnockbackConfig* knockbackConfig, bool changeColor,
                                                       const Vfx::VfxId& hitVfxId, const Audio::SoundId& hitSoundId) {
    RestartHitReaction();
    Knockback* knockback = nullptr;
    // Stands outside the success check, so a hit that does no damage still pushes. The config's
    // power and duration go through without the kNone test.
    if (knockbackConfig && GetFlow() && GetFlow()->TryGet(knockback))
        knockback->PlayKnockbackWork(fromTarget, knockbackConfig->KnockbackPower(), knockbackConfig->KnockbackDuration());
    if (success) {
        if (changeColor)
            ChangeColorState(0, 0.4f, Engine::Ease::InSine, _hitReactionTweens);
        PlayVfx(hitVfxId);
        ShowHealthPopupForHit();
        ShowDamageToast(damage);
    }
    // Like the push, the sound does not depend on success; the flash, effect, popup and number do.
    PlaySound(&hitSoundId);
    if (_vibration)
        _vibration->Vibrate();
}

bool WeaponAttackTargetView::IsHealthPopupShown() const {
    // The pointer can outlast the popup when something else closes it, so the popup is asked
    // whether it still runs.
    return _healthPopup && _healthPopup->IsRunning();
}

// Reads health and shield afresh on each call, so callers pass no values. Without a popup, a
// Health, a screen or a bar it does nothing.
void WeaponAttackTargetView::SetBar(bool animated) {
    if (!_healthPopup || !_health)
        return;
    auto* screen = _healthPopup->Screen();
    if (Ui::HealthBarView* bar = screen ? screen->GetHealthBarView() : nullptr)
        bar->SetHealth(_health->HealthProp().Value(), _health->ShieldProp().Value(), _health->MaxHealth(),
                       _health->MaxShield(), animated, _showHealthAmountText);
}

void WeaponAttackTargetView::ShowHealthPopup(bool keepUntilHide) {
    // Stored even if no popup can be opened. Passing false therefore also ends an earlier keep.
    _keepHealthPopupUntilHide = keepUntilHide;
    if (!IsHealthPopupShown()) {
        // Lets go of a popup that has already stopped before a new one is opened.
        _healthPopup.reset();
        if (!_popups)
            return;
        _healthPopup = _popups->ShowScreen<Ui::HealthPopupScreenPresenter, Ui::HealthPopupScreenScreen>(
            ToastAnchor(), Ui::ScreenOpenType::Interactable, 0.0f);
        // A fresh bar starts where the health is, with no catch-up from a full one.
        SetBar(false);
        return;
    }
    SetBar(true);
}

void WeaponAttackTargetView::HideHealthPopup() {
    _healthPopupTimer.Kill();
    _keepHealthPopupUntilHide = false;
    // The member is emptied before Stop, so code reached from the closing already sees the view
    // without a popup.
    if (auto popup = std::move(_healthPopup))
        if (popup->IsRunning())
            popup->Stop();
}

void WeaponAttackTargetView::UpdateHealthView() {
    if (IsHealthPopupShown())
        SetBar(true);
}

// Opens or refreshes the popup and then sets what will close it: nothing while it is kept, the
// shield watch while a shield is left, and the countdown otherwise.
void WeaponAttackTargetView::ShowHealthPopupForHit() {
    if (_keepHealthPopupUntilHide) {
        SetBar(false);
        return;
    }
    ShowHealthPopup(false);
    if (!IsHealthPopupShown())
        return;
    // A target without a Health goes straight to the countdown. Past this point _health is not
    // null, which the update callback below relies on.
    if (!_health || _health->ShieldProp().Value() <= 0) {
        StartHealthPopupCountdown();
        return;
    }
    // Up while a shield is left: looked at every frame until it is gone.
    _healthPopupTimer = Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)
                            .SetLoops(-1)
                            .SetLink(GetGameObject())
                            .OnUpdate([this] {
                                if (_health->ShieldProp().Value() <= 0)
                                    StartHealthPopupCountdown();
                            });
}

void WeaponAttackTargetView::StartHealthPopupCountdown() {
    _healthPopupTimer.Kill();
    // A target with no health left has its popup closed at once instead of showing an empty bar
    // for the whole duration.
    if (_health && _health->HealthProp().Value() <= 0) {
        HideHealthPopup();
        return;
    }
    _healthPopupTimer = Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, _hitShowHealthPopupDuration)
                            .SetLink(GetGameObject())
                            .OnComplete([this] { HideHealthPopup(); });
}

Engine::Task<> WeaponAttackTargetView::ShowHealthDurationPopupAsync(Engine::CancellationToken ct) {
    if (_keepHealthPopupUntilHide) {
        SetBar(false);
        co_return;
    }
    ShowHealthPopup(false);
    // The wait condition captures this local pointer by value, so polling it does not go through
    // the view.
    Health* health = _health;
    if (!health)
        co_return;
    co_await Engine::WaitUntil([health] { return health->ShieldProp().Value() <= 0; }, ct);
    if (health->HealthProp().Value() <= 0) {
        HideHealthPopup();
        co_return;
    }
    co_await Engine::Delay(_hitShowHealthPopupDuration, ct);
    HideHealthPopup();
}

void WeaponAttackTargetView::PlayShake(WeaponFlow* weapon, int hitIndex) {
    const auto* level = weapon ? weapon->UpgradeConfigProp().Value() : nullptr;
    // The weapon's record switches the bounce on and off too, although the bounce takes its
    // strength from the clips or from the shake config.
    if (!level || level->ShakePower < kNone || level->ShakeDuration < kNone)
        return;
    if (_isBounceShake) {
        PlayBounceShake(hitIndex);
        return;
    }
    // Stays zero when the weapon has no agent or transform, which gives the shake below no
    // strength.
    glm::vec3 direction(0);
    if (const auto* agent = weapon->GetAgent(); agent && agent->Transform()) {
        glm::vec3 d = GetTransform()->Position() - agent->Transform()->Position();
        // Flattened so that the target shakes along the ground, away from the attacker. An offset
        // of (3, 5, 4) becomes (3, 0, 4) with length 5 and direction (0.6, 0, 0.8); a power of 0.5
        // makes that (0.3, 0, 0.4).
        d.y = 0;
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        // An attacker straight above or at the same spot leaves almost no length; dividing by it
        // would give a useless direction.
        if (length > 1e-5f)
            direction = d / length;
    }
    _hitReactionTweens.push_back(
        Engine::Tweens::ShakePosition(GetTransform(), level->ShakeDuration, direction * level->ShakePower, 10, 90, true)
            .SetLink(GetGameObject()));
}

void WeaponAttackTargetView::PlayBounceShake(int hitIndex) {
    if (_shakeAnimator && !_shakeClips.empty()) {
        // Limits the index to the clips there are: with 3 clips, hit 5 plays clip 2 and hit -1
        // plays clip 0. The negative case is removed before the cast, which would turn it into a
        // huge number.
        const size_t clip = std::min(static_cast<size_t>(std::max(hitIndex, 0)), _shakeClips.size() - 1);
        _shakeAnimator->Play(_shakeClips[clip], 0, 0.0f);
        return;
    }
    const float total = _shakeConfig.TotalDuration;
    // The tween divides by this duration.
    if (total <= 0)
        return;
    // Taken once at the start. Only y and z are used from it: x is set outright, not added to, so
    // repeated hits do not pile up tilt.
    const glm::vec3 source = Engine::Rotation::ToEuler(GetTransform()->Rotation());
    Engine::Transform* view = GetTransform();
    // The wobble fades while the tilt to the side grows; the view rests tilted at the end.
    _hitReactionTweens.push_back(
        Engine::Tweens::To([] { return 0.0f; },
                           [this, view, source, total](float elapsed) {
                               const float t = std::clamp(elapsed / total, 0.0f, 1.0f);
                               // With MoveToSideAmplitude 10 and InitialAmplitude 4, halfway (t =
                               // 0.5) this is 5 plus a wobble of at most 2, and at t = 1 it is
                               // exactly 10. The bounce ease acts on elapsed, so the tilt swings
                               // back a few times before it settles.
                               const float x = _shakeConfig.MoveToSideAmplitude * t +
                                               std::sin(elapsed * _shakeConfig.MoveFrequency) * _shakeConfig.InitialAmplitude * (1 - t);
                               view->SetRotation(Engine::Rotation::Euler(x, source.y, source.z));
                           },
                           total, total)
            .SetEase(Engine::Ease::OutBounce)
            .SetLink(GetGameObject()));
}

void WeaponAttackTargetView::ShowDamageToast(int damage) {
    if (!_hitDamageToast || !_toasts)
        return;
    const auto* anchor = ToastAnchor();
    const glm::vec3 right = anchor->Rotation() * glm::vec3(1, 0, 0);
    // The offset runs along the anchor's own right axis, so the numbers of quick hits spread
    // sideways relative to the anchor, however it is turned.
    _toasts->ShowDamageToast(anchor->Position() + right * SpreadRoll(_hitDamageToastSpread), Utils::AcronymedPrint::ToString(damage));
}

} // namespace Tarnvale::Gameplay::Combat
