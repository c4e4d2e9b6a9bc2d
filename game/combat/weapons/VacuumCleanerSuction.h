#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/combat/weapons/WeaponAttackBase.h"

namespace Engine {
class AudioClipData;
class AudioSource;
} // namespace Engine
namespace Tarnvale::Gameplay::Interaction {
class RadialCastProvider;
}

namespace Tarnvale::Gameplay::Combat {

class CleanerVisual;

/// The vacuum cleaner's attack: one target at a time is sucked for the machine's duration and hit
/// once, with the level's full damage, only when the suction ran its whole time. The owner moving
/// (even for a weapon that attacks on the move), a pause or the target's loss breaks it off
/// without damage and puts the rig away. A start sound plays once, then a loop that runs across
/// back-to-back suctions and stops at the first pass without one. The machine's audio source is
/// muted while the effects switch is off. Main thread.
class VacuumCleanerSuction : public WeaponAttackBase {
public:
    VacuumCleanerSuction();
    VacuumCleanerSuction(const VacuumCleanerSuction& other);
    ~VacuumCleanerSuction() override;

    /// A suction's visual starts (StartView) and a pass ends without one (EndView).
    Engine::Observable<Engine::Unit> OnStartViewAsObservable() const { return _onStartView.AsObservable(); }
    Engine::Observable<Engine::Unit> OnEndViewAsObservable() const { return _onEndView.AsObservable(); }
    CleanerVisual* Visual() const { return _cleanerVisual; }
    Engine::AudioSource* AudioSource() const { return _cleanerAudioSource; }

    /// Authoring, for weapons built by code.
    void SetMachine(CleanerVisual* visual, Engine::AudioSource* audioSource, std::shared_ptr<Engine::AudioClipData> start,
                    std::shared_ptr<Engine::AudioClipData> loop);

    static const Engine::FieldList<VacuumCleanerSuction>& Fields();

protected:
    void OnInit() override;
    void OnStop() override;
    void OnClear() override;
    Engine::Task<> RunAttackAsync(Engine::CancellationToken ct) override;
    int GetDamageMultiplier() override { return 1; }
    glm::vec3 GetAttackAnchorPosition(IWeaponAgent& agent) override;
    void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                       std::vector<WeaponAttackTarget*>& found) override;
    void OnClearHit() override;

private:
    Engine::Task<> AttackSoundWorkAsync(Engine::CancellationToken ct);
    void EmitEndView();
    WeaponAttackTarget* FirstHittable() const;
    void StopSound();
    void EndWork();

    CleanerVisual* _cleanerVisual = nullptr;
    Engine::AudioSource* _cleanerAudioSource = nullptr;
    std::shared_ptr<Engine::AudioClipData> _cleanerSfxStart;
    std::shared_ptr<Engine::AudioClipData> _cleanerSfxLoop;

    std::unique_ptr<Interaction::RadialCastProvider> _radialSearch;
    std::unique_ptr<Engine::CancellationTokenSource> _attackCts;
    std::unique_ptr<Engine::CancellationTokenSource> _attackSoundCts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<Engine::Unit> _onStartView;
    Engine::Subject<Engine::Unit> _onEndView;
    // EndView emissions so far: the sound work waits for the next one without a subscription.
    int _endViews = 0;
};

} // namespace Tarnvale::Gameplay::Combat
