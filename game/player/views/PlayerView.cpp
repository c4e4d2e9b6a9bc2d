/*
 * Drives the player's cosmetic reactions for one life of the component. Init resolves the services
 * from the flow, subscribes to steps and health, and starts a billboard for each authored root;
 * clear undoes those subscriptions and billboards. The subscriptions share one disposable
 * container and the billboards one list, so clear needs no record of which optional parts were set
 * up. Step sounds stand outside this path and are started and stopped by direct calls.
 */
#include "game/player/views/PlayerView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/health/IHealthSource.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/vfx/PostProcessingEffectsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Player {

PlayerView::PlayerView(const PlayerView& other)
    : WorldObjectComponentBase(other), _animations(other._animations), _billboardRoots(other._billboardRoots),
      _stepVfxId(other._stepVfxId), _stepSoundId(other._stepSoundId) {}

// A virtual call from a destructor stays in this class, so this runs the OnClear below; after an
// earlier clear it finds nothing left to do.
PlayerView::~PlayerView() { OnClear(); }

const Engine::FieldList<PlayerView>& PlayerView::Fields() {
    using S = PlayerView;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerView")
                                                   .Field("_animations", &S::_animations)
                                                   .Field("_billboardRoots", &S::_billboardRoots)
                                                   .Field("_stepVfxId", &S::_stepVfxId)
                                                   .Field("_stepSoundId", &S::_stepSoundId);
    return fields;
}

void PlayerView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    // The services come before the subscriptions because the callbacks use them, and a
    // subscription may deliver a value at once.
    _vfxs = flow->Resolve<Vfx::VfxService>();
    _billboardsFactory = flow->Resolve<Ui::BillboardPresenterFactory>();
    _sounds = flow->Resolve<Audio::SoundService>();
    _postProcessingEffects = flow->Resolve<Vfx::PostProcessingEffectsService>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (_animations && !_stepVfxId.IsEmpty())
        _disposable->Add(_animations->OnStepAsObservable().Subscribe([this](glm::vec3 position) {
            _vfxs->PlayOnceAsync(_stepVfxId, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).Forget();
        }));
    Ui::IHealthSource* health = nullptr;
    if (flow->TryGet(health)) {
        // Only a drop flashes the screen; a heal or the first value does not.
        _disposable->Add(health->HealthProp().Subscribe([this, previous = health->HealthProp().Value()](float value) mutable {
            // Starting from 100, a value of 80 plays the effect; 90 then does not, but it becomes
            // the new mark, so 85 plays it again.
            if (previous > value)
                _postProcessingEffects->PlayDamage();
            previous = value;
        }));
    }
    for (Engine::Transform* root : _billboardRoots)
        if (root)
            _billboards.push_back(_billboardsFactory->CreateAndRun(root, Ui::BillboardAxis::All));
}

void PlayerView::OnClear() {
    if (_disposable) {
        // The callbacks capture this, so they must end before the object does. The reset makes a
        // second clear skip this block.
        _disposable->Clear();
        _disposable->Dispose();
        _disposable.reset();
    }
    for (auto& billboard : _billboards)
        billboard->Dispose();
    _billboards.clear();
}

// Does nothing before init, while the sound service is still null, or when no step sound is
// authored.
void PlayerView::PlayStepSound() {
    if (_sounds && !_stepSoundId.IsEmpty())
        _sounds->RequestSoundPlay(_stepSoundId);
}

void PlayerView::StopStepSound() {
    if (_sounds && !_stepSoundId.IsEmpty())
        _sounds->RequestSoundStop(_stepSoundId);
}

} // namespace Tarnvale::Gameplay::Player
