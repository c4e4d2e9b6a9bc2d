/*
 * Plays one push at a time on the object that carries the component, with optional trails beside
 * it. A hit passes through PlayKnockback into PlayKnockbackWork, which raises _isKnockback and
 * completes _pushRequests; the push loop waiting there moves the object and lowers the flag again.
 * The trails run on a second loop that steps _vfxPhase from Push to Tail to Idle, so they outlast
 * the push. OnInit has to start the loops before a request is taken, and EndLoops stops them for a
 * clear, a new init and destruction alike.
 */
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
// Both are lengths. Below the first, a source position counts as not given; up to the second, the
// flat offset is too short to be normalised.
constexpr float kZeroPoint = 0.00001f;
constexpr float kZeroDirection = 0.00001f;

// Falls back to the default step when the main thread has no player loop.
float FixedStepSeconds() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
    return loop ? loop->FixedDeltaTime() : Engine::PlayerLoop::kDefaultFixedDeltaTime;
}

// Skips agents that hold no weapon. The agent is handed back as well, so the caller can check
// later whether it still holds the same weapon.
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

// Lists the same three authored members that the copy constructor carries over; the rest is state
// of the running object.
const Engine::FieldList<Knockback>& Knockback::Fields() {
    static const Engine::FieldList<Knockback> fields = Engine::FieldList<Knockback>("Knockback")
                                                           .Field("_vfxId", &Knockback::_vfxId)
                                                           .Field("_vfxParents", &Knockback::_vfxParents)
                                                           .Field("_powerToVfxPlay", &Knockback::_powerToVfxPlay);
    return fields;
}

// The loops' coroutines work on this object's members, so they are cancelled before those go.
Knockback::~Knockback() {
    EndLoops();
}

void Knockback::OnInit() {
    // Whether a motion is found here decides which of the two ways of moving PushLoopAsync takes.
    GetFlow()->TryGet(_playerMotion);
    _vfxService = GetFlow()->TryResolve<Vfx::VfxService>();
    // The push tween's link takes the object's handle, made on first use: made here, not in a hit's frame.
    GetFlow()->GetGameObject()->GetHandle();
    // A second init without a clear must not leave two loops waiting on the same sources.
    EndLoops();
    // Outcomes left by the last clear belong to loops that are gone.
    _pushRequests.Reset();
    _vfxStarts.Reset();
    _loopsCts = std::make_unique<Engine::CancellationTokenSource>();
    PushLoopAsync(_loopsCts->Token()).Forget();
    if (!_vfxId.IsEmpty() && _vfxService) {
        // PlayVfx uses _vfxService unchecked; this flag, raised only with a service and an id, is
        // its guard.
        _vfxLoopRunning = true;
        VfxLoopAsync(_loopsCts->Token()).Forget();
    }
}

void Knockback::OnClear() {
    // The loops end first, so no frame steps trails that VfxClear has already given up.
    EndLoops();
    VfxClear();
    _playerMotion = nullptr;
}

// Also works when nothing was started: the sources are cancelled all the same and the token step
// is skipped.
void Knockback::EndLoops() {
    _isKnockback = false;
    // Left alive, the tween would go on moving the object with no loop watching it.
    _pushTween.Kill();
    _pushTween = {};
    // Moved out before the cancel, so _loopsCts is already null while the loops unwind and
    // PlayKnockbackWork turns requests away.
    if (auto cts = std::move(_loopsCts))
        CancelThenDispose(cts);
    // A loop idle on its request unwinds inside these calls; one on a frame wait at its next run.
    _pushRequests.TrySetCanceled();
    _vfxStarts.TrySetCanceled();
    _vfxLoopRunning = false;
    _vfxPhase = VfxPhase::Idle;
}

void Knockback::PlayKnockback(WeaponFlow& weapon, glm::vec3 fromPosition) {
    const WeaponUpgradeLevelConfig* record = weapon.UpgradeConfigProp().Value();
    if (!record)
        return;
    // Compared as squares, which saves the root. A source of (0, 0, 0) gives 0, below the limit,
    // and is replaced by the agent's position; without an agent or transform it stays as given.
    const float squared = fromPosition.x * fromPosition.x + fromPosition.y * fromPosition.y + fromPosition.z * fromPosition.z;
    if (squared < kZeroPoint * kZeroPoint)
        if (IWeaponAgent* agent = weapon.GetAgent(); agent && agent->Transform())
            fromPosition = agent->Transform()->Position();
    PlayKnockbackWork(fromPosition, record->KnockbackPower, record->KnockbackDuration);
}

void Knockback::PlayKnockbackWork(glm::vec3 fromPosition, float power, float duration) {
    // The minimum duration also keeps the loop's division by the number of steps away from zero.
    if (power < kMinValue || duration < kMinValue || _isKnockback || !GetFlow() || !_loopsCts)
        return;
    // Raised first: the loop runs inside the next call, and a request made from there must already
    // be refused.
    _isKnockback = true;
    // The loop waits on this source, so it takes the request (and the push's first step) at once.
    _pushRequests.TrySetResult(PushRequest{fromPosition, power, duration});
}

Engine::Task<> Knockback::PushLoopAsync(Engine::CancellationToken ct) {
    // A tween that was killed is no longer active, so the wait ends for it too and not only for a
    // completed one.
    auto pushDone = [this] { return !_pushTween.IsActive() || _pushTween.IsComplete(); };
    while (true) {
        const PushRequest request = co_await _pushRequests.WaitAsync();
        World::WorldObjectFlow* flow = GetFlow();
        float power = request.power;
        float duration = request.duration;
        WeaponAgentBase* agent = nullptr;
        // Looked up for each push, as the carried weapon can change between two of them.
        WeaponFlow* weapon = CurrentWeapon(*flow, agent);
        if (WeaponAttackBase* attack = weapon ? weapon->Get<WeaponAttackBase>() : nullptr)
            attack->PauseAttack();

        Engine::Transform* transform = flow->GetTransform();
        const glm::vec3 start = transform->Position();
        glm::vec3 direction = start - request.fromPosition;
        // Height is dropped to keep the push level. From a source at (0, 1, 0) an object at (3, 0,
        // 4) has the offset (3, 0, 4), length 5 and direction (0.6, 0, 0.8).
        direction.y = 0.0f;
        const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
        // A source straight above or below gives no direction: the push then runs its time with a
        // zero vector.
        direction = length > kZeroDirection ? direction / length : glm::vec3(0.0f);

        if (_vfxLoopRunning && _powerToVfxPlay <= power)
            PlayVfx(duration);

        if (_playerMotion) {
            // Turns the player to face the source while moving away from it; a zero direction has
            // no facing to set.
            if (length > kZeroDirection)
                transform->SetRotation(Engine::Rotation::LookRotation(-direction));
            const float fixedStep = FixedStepSeconds();
            // Power 10 over 0.1 s with a 0.02 s step makes five steps and loses 2 on each: 10, 8,
            // 6, 4, 2.
            const float step = power / (duration / fixedStep);
            while (duration > 0) {
                _playerMotion->UpdateMove(power, direction, fixedStep, false);
                power -= step;
                duration -= fixedStep;
                co_await Engine::NextFrame(ct);
            }
        } else {
            _pushTween = Engine::Tweens::Move(transform, start + direction * power, duration)
                             .SetUpdate(Engine::UpdateType::Fixed)
                             .SetLink(flow->GetGameObject());
            // Polled on the fixed update, the same update that drives the tween.
            co_await Engine::WaitUntil(pushDone, ct, Engine::PlayerLoopTiming::FixedUpdate);
            _pushTween = {};
        }

        _isKnockback = false;
        // A weapon dropped meanwhile went back to its pool: only the one still carried is resumed.
        if (weapon && agent && agent->Weapon() == weapon)
            if (WeaponAttackBase* attack = weapon->Get<WeaponAttackBase>())
                attack->ResumeAttack();
    }
}

void Knockback::PlayVfx(float duration) {
    // Read before the phase changes. During a push or tail the trail loop is already stepping and
    // picks up the new phase by itself; only an idle one has to be woken.
    const bool idle = _vfxPhase == VfxPhase::Idle;
    VfxClear();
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
    // The first of the push's frames is this one.
    _vfxPhase = VfxPhase::Push;
    // With 0.1 s and a 0.02 s step this starts at 0.08, so StepVfx counts four frames down and
    // detaches the trails on the fifth.
    _vfxPushLeft = duration - FixedStepSeconds();
    if (idle)
        _vfxStarts.TrySetResult();
}

Engine::Task<> Knockback::VfxLoopAsync(Engine::CancellationToken ct) {
    while (true) {
        co_await _vfxStarts.WaitAsync();
        // StepVfx ends this inner loop by setting Idle; the outer one then waits for the next
        // start.
        while (_vfxPhase != VfxPhase::Idle) {
            co_await Engine::NextFrame(ct);
            Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
            StepVfx(loop ? loop->DeltaTime() : 0.0f);
        }
    }
}

// The push is counted in fixed steps per frame, as the player's motion is, and the tail in real
// frame time.
void Knockback::StepVfx(float deltaTime) {
    switch (_vfxPhase) {
    case VfxPhase::Idle:
        return;
    case VfxPhase::Push:
        if (_vfxPushLeft > 0) {
            _vfxPushLeft -= FixedStepSeconds();
            return;
        }
        // The trails stay where they are in the world for their tail, counted from the next frame.
        for (Engine::GameObject* vfx : _vfxList)
            vfx->GetTransform()->SetParent(nullptr, true);
        _vfxPhase = VfxPhase::Tail;
        _vfxTailElapsed = 0.0;
        return;
    case VfxPhase::Tail:
        // For example, 35 float deltas of 0.01 s add up to slightly less than the float 0.35; the
        // slack still ends the tail on the 35th.
        _vfxTailElapsed += deltaTime;
        // The same microsecond of slack a delay allows, so frame-time rounding never costs a frame.
        if (_vfxTailElapsed + 1e-6 >= kVfxTail) {
            VfxClear();
            _vfxPhase = VfxPhase::Idle;
        }
        return;
    }
}

// Ends the trails in whichever phase they are and forgets the pointers, so none is stopped twice.
void Knockback::VfxClear() {
    if (_vfxService)
        for (Engine::GameObject* vfx : _vfxList)
            _vfxService->Stop(_vfxId, vfx);
    _vfxList.clear();
}

} // namespace Tarnvale::Gameplay::Combat
