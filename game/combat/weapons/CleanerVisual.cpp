/*
 * Runs the vacuum machine's suction as a coroutine and puts the machine away afterwards.
 * StartAttackAsync detaches the rig's target point, sets it above the victim and drives the arm
 * weights from curves each frame, noting where the arms stand. RemoveTarget turns positions still
 * noted into splashes and brings the rig home, while PutAway does so without effects. The parent
 * of _defaultTarget is the shared state that tells whether the rig is out. A codec for reading and
 * writing the authored curves comes first.
 */
#include "game/combat/weapons/CleanerVisual.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiCodecs.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/vfx/VfxService.h"

namespace Engine {

/// Curves are authored as their keys: [{"time", "value"[, "inTangent", "outTangent"]}, ...].
template <>
struct Codec<AnimationCurve> {
    static constexpr FieldKind Kind = FieldKind::Other;
    // Members a key leaves out keep the Keyframe defaults, and names other than these four are
    // ignored. The curve is replaced only after the last key has been read; an empty array gives a
    // curve without keys.
    static void Read(AnimationCurve& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array())
            ctx.Fail("expected an array of keys {\"time\", \"value\"}");
        std::vector<Keyframe> keys;
        keys.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope scope(ctx, i);
            if (!j[i].is_object())
                ctx.Fail("expected a key {\"time\", \"value\"}");
            Keyframe key;
            const std::pair<const char*, float*> parts[] = {
                {"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}};
            for (const auto& [name, field] : parts)
                if (auto it = j[i].find(name); it != j[i].end()) {
                    ReadScope member(ctx, std::string(name));
                    Codec<float>::Read(*field, *it, ctx);
                }
            keys.push_back(key);
        }
        out = AnimationCurve(std::move(keys));
    }
    static void Write(const AnimationCurve& v, Json& j) {
        j = Json::array();
        for (const auto& key : v.Keys())
            j.push_back({{"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}});
    }
};

} // namespace Engine

namespace Tarnvale::Gameplay::Combat {

namespace {
constexpr float kEndVfxDelay = 0.1f;

// Compares the squared length, so anything shorter than 0.00001 counts as zero. The world origin
// thus stands for "nothing recorded" in OldPosition.
bool IsZero(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }
} // namespace

const int CleanerVisual::Play = Engine::Animator::StringToHash("Play");
const int CleanerVisual::Idle = Engine::Animator::StringToHash("Idle");

// OldPosition is left out because it is state of a running suction, not authored data.
const Engine::FieldList<CleanerVisual::MultiPositionSettings>& CleanerVisual::MultiPositionSettings::Fields() {
    static const Engine::FieldList<MultiPositionSettings> fields =
        Engine::FieldList<MultiPositionSettings>("MultiPositionSettings")
            .Field("MultiPositionConstraint", &MultiPositionSettings::MultiPositionConstraint)
            .Field("Curve", &MultiPositionSettings::Curve);
    return fields;
}

const Engine::FieldList<CleanerVisual::MultiAimSettings>& CleanerVisual::MultiAimSettings::Fields() {
    static const Engine::FieldList<MultiAimSettings> fields = Engine::FieldList<MultiAimSettings>("MultiAimSettings")
                                                                  .Field("MultiAimConstraint", &MultiAimSettings::MultiAimConstraint)
                                                                  .Field("Curve", &MultiAimSettings::Curve);
    return fields;
}

// The names are the keys of the authored data, so renaming one cuts existing data off from its
// field. The time left, the service and the tint are run state and not listed.
const Engine::FieldList<CleanerVisual>& CleanerVisual::Fields() {
    static const Engine::FieldList<CleanerVisual> fields =
        Engine::FieldList<CleanerVisual>("CleanerVisual")
            .Field("_defaultTarget", &CleanerVisual::_defaultTarget)
            .Field("_rigWeight", &CleanerVisual::_rigWeight)
            .Field("_rigs", &CleanerVisual::_rigs)
            .Field("_multiPositionConstraintBase", &CleanerVisual::_multiPositionConstraintBase)
            .Field("_multiPositionSettings", &CleanerVisual::_multiPositionSettings)
            .Field("_multiAimSettings", &CleanerVisual::_multiAimSettings)
            .Field("_cleanerMeshRenderers", &CleanerVisual::_cleanerMeshRenderers)
            .Field("_animator", &CleanerVisual::_animator)
            .Field("_duration", &CleanerVisual::_duration)
            .Field("_targetHeight", &CleanerVisual::_targetHeight)
            .Field("_deathVfxId", &CleanerVisual::_deathVfxId)
            .Field("_attackVfx", &CleanerVisual::_attackVfx)
            .Field("_endVfx", &CleanerVisual::_endVfx);
    return fields;
}

// Copies the authored fields only, so the copy needs its own Init to get the service. The settings
// carry their recorded positions along, and these are cleared below, or the copy could splash
// where the source's arms stood.
CleanerVisual::CleanerVisual(const CleanerVisual& other)
    : Engine::Component(other), _defaultTarget(other._defaultTarget), _rigWeight(other._rigWeight), _rigs(other._rigs),
      _multiPositionConstraintBase(other._multiPositionConstraintBase),
      _multiPositionSettings(other._multiPositionSettings), _multiAimSettings(other._multiAimSettings),
      _cleanerMeshRenderers(other._cleanerMeshRenderers), _animator(other._animator), _duration(other._duration),
      _targetHeight(other._targetHeight), _deathVfxId(other._deathVfxId), _attackVfx(other._attackVfx),
      _endVfx(other._endVfx) {
    for (auto& setting : _multiPositionSettings)
        setting.OldPosition = glm::vec3(0.0f);
}

CleanerVisual::~CleanerVisual() = default;

void CleanerVisual::SetActive(bool active) { GetGameObject()->SetActive(active); }

void CleanerVisual::Init(std::shared_ptr<Vfx::VfxService> vfxService) {
    _vfxService = std::move(vfxService);
    SetActive(false);
}

// The agent is held by reference and asked again on later frames, so it must outlive the
// coroutine. The target is read only once, before the first wait.
Engine::Task<> CleanerVisual::StartAttackAsync(Engine::Transform* target, IWeaponAgent& agent, bool needLevel,
                                               Engine::Color acidColor, std::shared_ptr<Engine::Material> material,
                                               Engine::CancellationToken ct) {
    // Left running if it already plays, so back-to-back suctions do not restart it. Nothing here
    // stops it; RemoveTarget and PutAway do.
    if (_attackVfx && !_attackVfx->IsPlaying())
        _attackVfx->Play();
    if (needLevel) {
        co_await Engine::Delay(_duration, ct);
        co_return;
    }
    // Kept in a member because PlayVfxCleaner tints the splashes with it after this coroutine may
    // be gone.
    _acidColor = acidColor;
    if (_defaultTarget) {
        // Without a parent the point stays at its place in the world while the owner moves. It
        // stays detached after the suction ends, until RemoveTarget or PutAway brings it back.
        _defaultTarget->SetParent(nullptr);
        _defaultTarget->SetPosition(target->Position() + glm::vec3(0, 1, 0) * _targetHeight);
        _defaultTarget->SetEulerAngles(glm::vec3(0.0f));
    }
    // Resets the weights left by the last suction before the machine shows, as the loop sets them
    // only from the next frame on.
    RefreshCleaner();
    SetActive(true);
    // Without a material of the target's the machine keeps its own.
    if (material)
        for (auto* renderer : _cleanerMeshRenderers)
            if (renderer)
                renderer->SetSharedMaterial(material);
    _curTime = _duration;
    if (_animator)
        _animator->SetTrigger(Play);
    for (auto* rig : _rigs)
        if (rig)
            rig->SetWeight(_rigWeight);
    if (_multiPositionConstraintBase) {
        _multiPositionConstraintBase->SetWeight(1);
        _multiPositionConstraintBase->SetSourceWeight(0, 1);
    }

    while (!ct.IsCancellationRequested()) {
        co_await Engine::NextFrame(ct);
        // The time left is sampled first and reduced at the end of the pass. With a duration of
        // 1.5 and frames of 0.5, t is 1, 0.67, 0.33 and 0, and the fourth pass ends the loop at
        // -0.5. A duration of 0 would divide by zero, so t is 0 then.
        const float t = _duration > 0 ? _curTime / _duration : 0.0f;
        for (auto& setting : _multiPositionSettings) {
            if (!setting.MultiPositionConstraint)
                continue;
            const float w = setting.Curve.Evaluate(t);
            // The constraint itself stays at full weight and the curve goes to its sources, all
            // alike; the aim constraints below take the curve as their own weight.
            setting.MultiPositionConstraint->SetWeight(1);
            for (int i = 0; i < static_cast<int>(setting.MultiPositionConstraint->Sources().size()); ++i)
                setting.MultiPositionConstraint->SetSourceWeight(i, w);
            // Only a steady arm leaves a splash where it stood; the first frame has none yet.
            if (!agent.IsMoving() && _curTime < _duration && setting.MultiPositionConstraint->ConstrainedObject())
                setting.OldPosition = setting.MultiPositionConstraint->ConstrainedObject()->Position();
        }
        for (auto& setting : _multiAimSettings)
            if (setting.MultiAimConstraint)
                setting.MultiAimConstraint->SetWeight(setting.Curve.Evaluate(t));
        _curTime -= Engine::PlayerLoop::Current()->DeltaTime();
        if (_curTime < 0)
            break;
    }

    // A suction that runs its full time forgets the positions, so a later RemoveTarget brings the
    // rig home without splashes.
    for (auto& setting : _multiPositionSettings)
        setting.OldPosition = glm::vec3(0.0f);
    SetActive(false);
    co_await Engine::Delay(kEndVfxDelay, ct);
    if (_endVfx) {
        // Stopped first so that a run still going gives way to one in the new colour.
        _endVfx->Stop();
        _endVfx->SetStartColor(_acidColor);
        _endVfx->Play();
    }
}

void CleanerVisual::RefreshCleaner() {
    for (auto& setting : _multiPositionSettings) {
        if (!setting.MultiPositionConstraint)
            continue;
        setting.MultiPositionConstraint->SetWeight(1);
        for (int i = 0; i < static_cast<int>(setting.MultiPositionConstraint->Sources().size()); ++i)
            setting.MultiPositionConstraint->SetSourceWeight(i, 1);
    }
    for (auto& setting : _multiAimSettings)
        if (setting.MultiAimConstraint)
            setting.MultiAimConstraint->SetWeight(1);
}

// The effect is stopped before the check for home because a needLevel suction plays it without
// ever moving the rig out.
void CleanerVisual::RemoveTarget() {
    if (_attackVfx && _attackVfx->IsPlaying())
        _attackVfx->Stop();
    if (!_defaultTarget || _defaultTarget->Parent() == GetTransform())
        return;
    PlayVfxCleaner();
    Rehome();
    if (_animator)
        _animator->SetTrigger(Idle);
    RefreshCleaner();
    SetActive(false);
}

// Does not check _defaultTarget; both callers have done so.
void CleanerVisual::Rehome() {
    _defaultTarget->SetParent(GetTransform(), true);
    _defaultTarget->SetLocalPosition(glm::vec3(0.0f));
}

// May run while the scene is being torn down, hence the checks for destroyed objects. The
// positions are cleared even when this component is already destroyed, but the steps after that
// need it alive.
void CleanerVisual::PutAway() {
    if (_attackVfx && !_attackVfx->IsDestroyed() && _attackVfx->IsPlaying())
        _attackVfx->Stop();
    for (auto& setting : _multiPositionSettings)
        setting.OldPosition = glm::vec3(0.0f);
    if (IsDestroyed())
        return;
    if (_defaultTarget && !_defaultTarget->IsDestroyed() && _defaultTarget->Parent() != GetTransform())
        Rehome();
    RefreshCleaner();
    SetActive(false);
}

// Each position is cleared once handled, even without a service or an effect id, so a second call
// plays nothing. The effects are not awaited and run on after the machine is hidden; the
// quaternion is the identity, w first.
void CleanerVisual::PlayVfxCleaner() {
    for (auto& setting : _multiPositionSettings) {
        if (IsZero(setting.OldPosition))
            continue;
        if (_vfxService && !_deathVfxId.IsEmpty())
            _vfxService->PlayOnceAsyncWithColor(_deathVfxId, setting.OldPosition, glm::quat(1, 0, 0, 0), _acidColor).Forget();
        setting.OldPosition = glm::vec3(0.0f);
    }
}

} // namespace Tarnvale::Gameplay::Combat
