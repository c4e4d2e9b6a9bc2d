/*
 * Runs a weapon that sucks in one target at a time and hits it when the suction completes. The
 * attack loop picks the first hittable target, hands it to the cleaner visual and polls the task
 * it gets back, breaking off when the attack pauses or the owner moves. A separate coroutine plays
 * the start clip and then the loop clip until the attack loop reports an idle pass through the
 * _endViews counter. Each of the two has its own cancellation source, which OnStop, OnClear and
 * the destructor cancel.
 */
#include "game/combat/weapons/VacuumCleanerSuction.h"

#include <string>

#include <fmt/format.h>

#include "engine/async/Awaiters.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/combat/weapons/CleanerVisual.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/hits/RadialCastProvider.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/vfx/VfxService.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

const Engine::FieldList<VacuumCleanerSuction>& VacuumCleanerSuction::Fields() {
    static const Engine::FieldList<VacuumCleanerSuction> fields =
        Engine::FieldList<VacuumCleanerSuction>("VacuumCleanerSuction")
            .Base(WeaponAttackBase::Fields())
            .Field("_cleanerVisual", &VacuumCleanerSuction::_cleanerVisual)
            .Field("_cleanerAudioSource", &VacuumCleanerSuction::_cleanerAudioSource)
            .Field("_cleanerSfxStart", &VacuumCleanerSuction::_cleanerSfxStart)
            .Field("_cleanerSfxLoop", &VacuumCleanerSuction::_cleanerSfxLoop);
    return fields;
}

VacuumCleanerSuction::VacuumCleanerSuction() = default;

// The copy shares the visual, the audio source and the clips; the cancellation sources, the search
// and the subscriptions begin empty.
VacuumCleanerSuction::VacuumCleanerSuction(const VacuumCleanerSuction& other)
    : WeaponAttackBase(other), _cleanerVisual(other._cleanerVisual), _cleanerAudioSource(other._cleanerAudioSource),
      _cleanerSfxStart(other._cleanerSfxStart), _cleanerSfxLoop(other._cleanerSfxLoop) {}

VacuumCleanerSuction::~VacuumCleanerSuction() { EndWork(); }

// Must come before OnInit, which throws without a visual and ties the mute setting only to an
// audio source that is already there.
void VacuumCleanerSuction::SetMachine(CleanerVisual* visual, Engine::AudioSource* audioSource,
                                      std::shared_ptr<Engine::AudioClipData> start, std::shared_ptr<Engine::AudioClipData> loop) {
    _cleanerVisual = visual;
    _cleanerAudioSource = audioSource;
    _cleanerSfxStart = std::move(start);
    _cleanerSfxLoop = std::move(loop);
}

// The duration test below is a negated comparison, so it turns down NaN as well as 0 and negative
// values.
void VacuumCleanerSuction::OnInit() {
    WeaponAttackBase::OnInit();
    if (!_cleanerVisual)
        throw Engine::InvalidOperationException("The vacuum '" + Flow()->ObjectName() + "' has no cleaner visual.");
    // A suction of no time would end at once and loop within the frame.
    if (!(_cleanerVisual->Duration() > 0))
        throw Engine::InvalidOperationException(fmt::format("The vacuum '{}' has a suction _duration of {}: it must be above 0.",
                                                            Flow()->ObjectName(), _cleanerVisual->Duration()));
    _radialSearch = std::make_unique<Interaction::RadialCastProvider>(*Flow()->Resolve<Engine::PhysicsScene>());
    _cleanerVisual->Init(Flow()->TryResolve<Vfx::VfxService>());
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // This subscription lasts from init to clear and not for one run, so the mute setting is
    // followed while the weapon is idle as well.
    if (auto sounds = Flow()->TryResolve<Audio::SoundServiceBase>(); sounds && _cleanerAudioSource)
        _disposable->Add(sounds->SfxEnabledProp().AsObservable().Subscribe([this](const bool& enabled) {
            if (_cleanerAudioSource)
                _cleanerAudioSource->SetMute(!enabled);
        }));
}

// Both coroutines are cancelled before the sound is stopped, so the sound work cannot start the
// loop clip again afterwards.
void VacuumCleanerSuction::OnStop() {
    // The run's loops end with the base; the suction and its sound go with them.
    if (auto cts = std::move(_attackCts))
        CancelThenDispose(cts);
    if (auto cts = std::move(_attackSoundCts))
        CancelThenDispose(cts);
    StopSound();
    if (_cleanerVisual)
        _cleanerVisual->PutAway();
    WeaponAttackBase::OnStop();
}

void VacuumCleanerSuction::OnClear() { EndWork(); }

// Each member is moved out before it is cancelled or disposed, so calling this from OnClear and
// again from the destructor does the work once.
void VacuumCleanerSuction::EndWork() {
    if (auto cts = std::move(_attackCts))
        CancelThenDispose(cts);
    if (auto cts = std::move(_attackSoundCts))
        CancelThenDispose(cts);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

// This is the ranged anchor, while SearchTargets casts from the attack anchor; changing one does
// not move the other.
glm::vec3 VacuumCleanerSuction::GetAttackAnchorPosition(IWeaponAgent& agent) { return agent.RangeAttackAnchor()->Position(); }

void VacuumCleanerSuction::SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                                         std::vector<WeaponAttackTarget*>& found) {
    const Engine::Transform* anchor = agent.AttackAnchor();
    for (auto* target : _radialSearch->CalcHits<WeaponAttackTarget>(anchor->Position(), anchor->Forward(), config.AttackRadius,
                                                                     config.AttackAngle, WeaponAttackTarget::Layer, false))
        found.push_back(target);
}

void VacuumCleanerSuction::OnClearHit() {
    if (_cleanerVisual)
        _cleanerVisual->RemoveTarget();
}

// The counter serves the sound coroutine, which looks once a frame and would miss a bare event;
// the observable serves subscribers.
void VacuumCleanerSuction::EmitEndView() {
    ++_endViews;
    _onEndView.OnNext(Engine::Unit{});
}

// The order of Targets() decides: the first that can be hit wins, with no comparison of distance.
WeaponAttackTarget* VacuumCleanerSuction::FirstHittable() const {
    for (auto* target : Targets())
        if (target->CanHit())
            return target;
    return nullptr;
}

// The scene may have destroyed the audio source before the weapon stops. Looping is switched off
// so that the next start clip plays only once.
void VacuumCleanerSuction::StopSound() {
    if (!_cleanerAudioSource || _cleanerAudioSource->IsDestroyed())
        return;
    _cleanerAudioSource->Stop();
    _cleanerAudioSource->SetLoop(false);
}

// Each idle pass waits a frame and reports an end of view, which is what lets the sound stop. A
// completed suction goes straight on to the next target without that report.
Engine::Task<> VacuumCleanerSuction::RunAttackAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        IWeaponAgent* agent = Flow()->GetAgent();
        if (!agent) {
            co_await Engine::NextFrame(ct);
            EmitEndView();
            continue;
        }
        WeaponAttackTarget* target = FirstHittable();
        // The visual lets go of its target at once; the pause is cleared only after the frame has
        // passed.
        if (!target) {
            agent->ClearWeaponHit();
            OnClearHit();
            co_await Engine::NextFrame(ct);
            ClearAttackPaused();
            EmitEndView();
            continue;
        }
        if ((!AttackWhileMoving() && agent->IsMoving()) || IsAttackPaused()) {
            co_await Engine::NextFrame(ct);
            EmitEndView();
            continue;
        }

        SetAttacking(true);
        agent->PlayWeaponHit(Targets(), Flow()->Config().RotationSpeed, RotateToTarget());
        EmitStartAttack();
        // Sound work still running from the previous suction is left alone, so the loop clip
        // carries on across a string of targets instead of starting over with each.
        if (!_attackSoundCts || _attackSoundCts->IsCancellationRequested()) {
            if (auto old = std::move(_attackSoundCts))
                CancelThenDispose(old);
            _attackSoundCts = std::make_unique<Engine::CancellationTokenSource>();
            AttackSoundWorkAsync(_attackSoundCts->Token()).Forget();
        }
        // Each suction gets a fresh source, so cancelling one cannot touch the next.
        if (auto old = std::move(_attackCts))
            CancelThenDispose(old);
        _attackCts = std::make_unique<Engine::CancellationTokenSource>();
        _onStartView.OnNext(Engine::Unit{});

        Engine::Color color(0, 0, 0, 0);
        std::shared_ptr<Engine::Material> material;
        // Only an acid view supplies a color and a material; other targets pass on the transparent
        // black and the null material set above.
        if (auto* acid = dynamic_cast<WeaponAttackTargetAcidView*>(target->View())) {
            color = acid->AcidColor();
            material = acid->AcidMaterial();
        }
        // The other side of the target's own level gate: a weapon too low only goes through the
        // motions, and the hit at the end shows the hint.
        const bool needLevel = Flow()->UpgradeLevel().Value() < target->Config().WeaponLevel - 1;
        // For a target with a WeaponLevel of 3, needLevel is true at upgrade levels 0 and 1 and
        // false from 2 on. The task stays invalid when there is no visual, and the code below
        // tests for that.
        Engine::Task<> hitTask;
        if (_cleanerVisual)
            hitTask = _cleanerVisual->StartAttackAsync(target->GetTransform(), *agent, needLevel, color, std::move(material),
                                                       _attackCts->Token());
        // Polled frame by frame and not awaited outright, so that a pause or a step by the owner
        // can cut the suction short.
        while (hitTask.IsValid() && !hitTask.IsCompleted() && !IsAttackPaused() && !agent->IsMoving())
            co_await Engine::NextFrame(ct);

        // A cancelled or failed suction does not hit. CanHit is asked again because the target may
        // have changed during the frames spent waiting.
        if (hitTask.IsValid() && hitTask.Status() == Engine::TaskStatus::Succeeded && target->CanHit()) {
            target->Hit(*Flow(), 0, true, 1, glm::vec3(0.0f));
            EmitEndAttack();
            SetAttacking(false);
            // Goes on without waiting a frame; the duration above 0 that OnInit demands keeps this
            // from looping within one frame.
            continue;
        }
        // Broken off: the rig goes home at once, the visual's wait ends cancelled next frame.
        if (auto cts = std::move(_attackCts))
            CancelThenDispose(cts);
        agent->ClearWeaponHit();
        OnClearHit();
        // The frame in between lets the cancelled work wind down before the pause is lifted and a
        // new suction may begin.
        co_await Engine::NextFrame(ct);
        ClearAttackPaused();
    }
}

// Plays the start clip once, then the loop clip until an idle pass is reported. It runs detached
// from the attack loop, held only by its own token.
Engine::Task<> VacuumCleanerSuction::AttackSoundWorkAsync(Engine::CancellationToken ct) {
    Engine::AudioSource* source = _cleanerAudioSource;
    if (!source)
        co_return;
    // Any change from this value means an idle pass since the sound began. If the count goes from
    // 7 to 8 during the start clip, both waits fall through and the source is stopped in the same
    // frame.
    const int seen = _endViews;
    source->SetLoop(false);
    source->SetClip(_cleanerSfxStart ? _cleanerSfxStart->Clip() : nullptr);
    source->Play();
    while (source->IsPlaying() && _endViews == seen)
        co_await Engine::NextFrame(ct);
    source->SetClip(_cleanerSfxLoop ? _cleanerSfxLoop->Clip() : nullptr);
    source->SetLoop(true);
    source->Play();
    while (_endViews == seen)
        co_await Engine::NextFrame(ct);
    source->Stop();
    source->SetLoop(false);
    // Emptying the member is what allows the next suction to start the sound again. It comes last,
    // as it cancels the token this coroutine itself runs on.
    if (auto cts = std::move(_attackSoundCts))
        CancelThenDispose(cts);
}

} // namespace Tarnvale::Gameplay::Combat
