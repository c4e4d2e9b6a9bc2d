#include "game/combat/knockback/Knockback.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

namespace {
constexpr float kZeroPoint = 0.00001f;
constexpr float kZeroDirection = 0.00001f;

float FixedStepSeconds() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
    return loop ? loop->FixedDeltaTime() : Engine::PlayerLoop::kDefaultFixedDeltaTime;
}

WeaponFlow* CurrentWeapon(const World::WorldObjectFlow& flow, WeaponAgentBase*& agent) {
    for (World::WorldObjectComponentBase* component : flow.Components())
        if (auto* candidate = dynamic_cast<WeaponAgentBase*>(component); candidate && candidate->Weapon()) {
            agent = candidate;
            return candidate->Weapon();
        }
    agent = nullptr;
    return nullptr;
}
} // namespace

const Engine::FieldList<Knockback>& Knockback::Fields() {
    static const Engine::FieldList<Knockback> fields = Engine::FieldList<Knockback>("Knockback")
                                                           .Field("_vfxId", &Knockback::_vfxId)
                                                           .Field("_vfxParents", &Knockback::_vfxParents)
                                                           .Field("_powerToVfxPlay", &Knockback::_powerToVfxPlay);
    return fields;
}

Knockback::~Knockback() {
    if (auto cts = std::move(_knockbackCts))
        CancelThenDispose(cts);
    if (auto cts = std::move(_knockbackVfxCts))
        CancelThenDispose(cts);
}

void Knockback::OnInit() {
    GetFlow()->TryGet(_playerMotion);
    _vfxService = GetFlow()->TryResolve<Vfx::VfxService>();
}

void Knockback::OnClear() {
    if (auto cts = std::move(_knockbackCts))
        CancelThenDispose(cts);
    if (auto cts = std::move(_knockbackVfxCts))
        CancelThenDispose(cts);
    VfxClear();
    _playerMotion = nullptr;
}

void Knockback::PlayKnockback(WeaponFlow& weapon, glm::vec3 fromPosition) {
    const WeaponUpgradeLevelConfig* record = weapon.UpgradeConfigProp().Value();
    if (!record)
        return;
    const float squared = fromPosition.x * fromPosition.x + fromPosition.y * fromPosition.y + fromPosition.z * fromPosition.z;
    if (squared < kZeroPoint * kZeroPoint)
        if (IWeaponAgent* agent = weapon.GetAgent(); agent && agent->Transform())
            fromPosition = agent->Transform()->Position();
    PlayKnockbackWork(fromPosition, record->KnockbackPower, record->KnockbackDuration).Forget();
}

Engine::Task<> Knockback::PlayKnockbackWork(glm::vec3 fromPosition, float power, float duration) {
    if (power < kMinValue || duration < kMinValue || _knockbackCts || !GetFlow())
        co_return;
    World::WorldObjectFlow* flow = GetFlow();
    WeaponAgentBase* agent = nullptr;
    WeaponFlow* weapon = CurrentWeapon(*flow, agent);
    if (WeaponAttackBase* attack = weapon ? weapon->Get<WeaponAttackBase>() : nullptr)
        attack->PauseAttack();

    _knockbackCts = std::make_unique<Engine::CancellationTokenSource>();
    if (auto previous = std::move(_knockbackVfxCts))
        CancelThenDispose(previous);
    _knockbackVfxCts = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = _knockbackCts->Token();

    Engine::Transform* transform = flow->GetTransform();
    const glm::vec3 start = transform->Position();
    glm::vec3 direction = start - fromPosition;
    direction.y = 0.0f;
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    direction = length > kZeroDirection ? direction / length : glm::vec3(0.0f);

    if (!_vfxId.IsEmpty() && _powerToVfxPlay <= power)
        PlayVfxAsync(duration, _knockbackVfxCts->Token()).Forget();

    if (_playerMotion) {
        if (length > kZeroDirection)
            transform->SetRotation(Engine::Rotation::LookRotation(-direction));
        const float fixedStep = FixedStepSeconds();
        const float step = power / (duration / fixedStep);
        while (duration > 0) {
            _playerMotion->UpdateMove(power, direction, fixedStep, false);
            power -= step;
            duration -= fixedStep;
            co_await Engine::NextFrame(token);
        }
    } else {
        Engine::Tween push = Engine::Tweens::Move(transform, start + direction * power, duration)
                                 .SetUpdate(Engine::UpdateType::Fixed)
                                 .SetLink(flow->GetGameObject());
        co_await push.AwaitAsync(token);
    }

    if (auto cts = std::move(_knockbackCts))
        CancelThenDispose(cts);
    // A weapon dropped meanwhile went back to its pool: only the one still carried is resumed.
    if (weapon && agent && agent->Weapon() == weapon)
        if (WeaponAttackBase* attack = weapon->Get<WeaponAttackBase>())
            attack->ResumeAttack();
}

Engine::Task<> Knockback::PlayVfxAsync(float duration, Engine::CancellationToken ct) {
    VfxClear();
    if (_vfxService)
        for (Engine::Transform* parent : _vfxParents) {
            if (!parent)
                continue;
            // The pools' least form may give no object: then there is no trail to keep.
            Engine::GameObject* vfx = _vfxService->Play(_vfxId, parent->Position(), parent->Rotation());
            if (!vfx)
                continue;
            vfx->GetTransform()->SetParent(parent, true);
            _vfxList.push_back(vfx);
        }
    const float fixedStep = FixedStepSeconds();
    while (duration > 0) {
        duration -= fixedStep;
        co_await Engine::NextFrame(ct);
    }
    // The trails stay where they are in the world for their tail.
    for (Engine::GameObject* vfx : _vfxList)
        vfx->GetTransform()->SetParent(nullptr, true);
    co_await Engine::Delay(kVfxTail, ct);
    VfxClear();
}

void Knockback::VfxClear() {
    if (_vfxService)
        for (Engine::GameObject* vfx : _vfxList)
            _vfxService->Stop(_vfxId, vfx);
    _vfxList.clear();
}

} // namespace Tarnvale::Gameplay::Combat
