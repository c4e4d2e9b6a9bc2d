/*
 * Shows an acid target's health as a blend-shape shrink and plays a tinted splash when a state is
 * announced. Each state change works out the remaining health ratio, cancels the shrink still in
 * progress, starts a new one and then hands over to the base view. The splash hangs on the base
 * view's state observable, from initialisation until clearing. The one cancellation source belongs
 * to the current shrink; it is cancelled on replacement, clearing and destruction, because the
 * coroutine keeps using the view after each frame.
 */
#include "game/combat/targets/WeaponAttackTargetAcidView.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/UiCodecs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

namespace {
constexpr int kAcidIdleShape = 0;
constexpr int kAcidShrinkShape = 1;
} // namespace

const Engine::FieldList<WeaponAttackTargetAcidView>& WeaponAttackTargetAcidView::Fields() {
    static const Engine::FieldList<WeaponAttackTargetAcidView> fields =
        Engine::FieldList<WeaponAttackTargetAcidView>("WeaponAttackTargetAcidView")
            .Base(WeaponAttackTargetView::Fields())
            .Field("_acidAnimator", &WeaponAttackTargetAcidView::_acidAnimator)
            .Field("_acidSkinnedMeshRenderers", &WeaponAttackTargetAcidView::_acidSkinnedMeshRenderers)
            .Field("_disabledObjects", &WeaponAttackTargetAcidView::_disabledObjects)
            .Field("_acidReductionRate", &WeaponAttackTargetAcidView::_acidReductionRate)
            .Field("_acidDamageVfxId", &WeaponAttackTargetAcidView::_acidDamageVfxId)
            .Field("_acidDeathVfxId", &WeaponAttackTargetAcidView::_acidDeathVfxId)
            .Field("_acidColor", &WeaponAttackTargetAcidView::_acidColor);
    return fields;
}

// The running shrink, the splash subscription and the effects service are not copied, so a copy
// never cancels its source's shrink and plays no splash before its own OnInit.
WeaponAttackTargetAcidView::WeaponAttackTargetAcidView(const WeaponAttackTargetAcidView& other)
    : WeaponAttackTargetView(other), _acidAnimator(other._acidAnimator),
      _acidSkinnedMeshRenderers(other._acidSkinnedMeshRenderers), _disabledObjects(other._disabledObjects),
      _acidReductionRate(other._acidReductionRate), _acidDamageVfxId(other._acidDamageVfxId),
      _acidDeathVfxId(other._acidDeathVfxId), _acidColor(other._acidColor) {}

WeaponAttackTargetAcidView::~WeaponAttackTargetAcidView() {
    // Moving the pointer out leaves _cts null, so a shrink already cancelled by OnClear is not
    // cancelled again here.
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
}

std::shared_ptr<Engine::Material> WeaponAttackTargetAcidView::AcidMaterial() const {
    // Only the first slot counts: if it is null the result is null, even when later slots are
    // filled.
    if (_acidSkinnedMeshRenderers.empty() || !_acidSkinnedMeshRenderers[0])
        return nullptr;
    return _acidSkinnedMeshRenderers[0]->SharedMaterial();
}

void WeaponAttackTargetAcidView::OnInit() {
    WeaponAttackTargetView::OnInit();
    _vfxService = GetFlow()->TryResolve<Vfx::VfxService>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _disposable->Add(OnStateChangedAsObservable().Subscribe([this](WeaponFlow*) { PlaySplash(); }));
}

void WeaponAttackTargetAcidView::OnClear() {
    WeaponAttackTargetView::OnClear();
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void WeaponAttackTargetAcidView::PlaySplash() {
    const Health* health = GetHealth();
    // Health is read when the state is announced, not taken from the event. A view without a
    // Health counts as dead and gets the death splash.
    const bool alive = health && health->HealthProp().Value() > 0;
    const Vfx::VfxId& id = alive ? _acidDamageVfxId : _acidDeathVfxId;
    if (!_vfxService || id.IsEmpty())
        return;
    _vfxService->PlayOnceAsyncWithColor(id, GetTransform()->Position(), GetTransform()->Rotation(), _acidColor).Forget();
}

void WeaponAttackTargetAcidView::ChangeState(float health, WeaponFlow* weapon) {
    const Health* own = GetHealth();
    const float max = own ? own->MaxHealth() : 0.0f;
    // A missing Health or a maximum of 0 gives ratio 0, which the shrink treats as destroyed.
    const float ratio = max > 0 ? health / max : 0.0f;
    // Nothing in this class switches these back on, so a later call at full health leaves them
    // off.
    if (ratio < 1) {
        if (_acidAnimator)
            _acidAnimator->SetEnabled(false);
        for (auto* object : _disabledObjects)
            if (object)
                object->SetActive(false);
    }
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    AcidBlendShapeChangeAsync(ratio, _cts->Token()).Forget();
    WeaponAttackTargetView::ChangeState(health, weapon);
}

void WeaponAttackTargetAcidView::SetShrink(float weight) {
    for (auto* renderer : _acidSkinnedMeshRenderers)
        if (renderer)
            renderer->SetBlendShapeWeight(kAcidShrinkShape, weight);
}

Engine::Task<> WeaponAttackTargetAcidView::AcidBlendShapeChangeAsync(float ratio, Engine::CancellationToken ct) {
    // At 0 health there is no shrink to play: the animator's whole object is hidden at once.
    if (ratio <= 0) {
        if (_acidAnimator)
            _acidAnimator->GetGameObject()->SetActive(false);
        co_return;
    }
    for (auto* renderer : _acidSkinnedMeshRenderers)
        if (renderer)
            renderer->SetBlendShapeWeight(kAcidIdleShape, 0);
    // The first renderer's weight stands for all of them, since SetShrink writes the same value to
    // each. Starting from it lets a new shrink continue where the cancelled one stopped.
    float weight = !_acidSkinnedMeshRenderers.empty() && _acidSkinnedMeshRenderers[0]
                       ? _acidSkinnedMeshRenderers[0]->GetBlendShapeWeight(kAcidShrinkShape)
                       : 0.0f;
    // Weights run from 0 at full health to 100 at none: a ratio of 0.25 gives 75. From weight 30
    // towards 50, a rate of 40 takes half a second.
    const float target = 100.0f - 100.0f * ratio;
    while (true) {
        // A newer hit cancels this shrink and goes on from the weight reached; a view going away
        // leaves its renderers alone.
        co_await Engine::NextFrame(ct);
        weight += _acidReductionRate * Engine::PlayerLoop::Current()->DeltaTime();
        // The last step is set to the target itself, so a long frame does not overshoot. The rate
        // must be positive for a rising shrink to end by itself; otherwise only cancellation stops
        // the loop.
        if (weight >= target) {
            SetShrink(target);
            co_return;
        }
        SetShrink(weight);
    }
}

} // namespace Tarnvale::Gameplay::Combat
