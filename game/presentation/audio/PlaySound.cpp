/*
 * Turns button clicks and animation events into requests to the sound service. Inject hands over
 * the service if the resolver has one, Awake subscribes to a Button on the same object, and both
 * hooks end in Play.
 */
#include "game/presentation/audio/PlaySound.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/audio/SoundService.h"

namespace Tarnvale::Gameplay::Audio {

const Engine::FieldList<PlaySound>& PlaySound::Fields() {
    static const Engine::FieldList<PlaySound> fields = Engine::FieldList<PlaySound>("PlaySound").Field("_id", &PlaySound::_id);
    return fields;
}

PlaySound::~PlaySound() {
    // The click callback holds a raw this, so the subscription must not outlive the component,
    // even when OnDestroy has not run.
    if (_click)
        _click->Dispose();
}

void PlaySound::Construct(std::shared_ptr<SoundService> soundService) { _soundService = std::move(soundService); }

void PlaySound::Inject(Engine::IResolver& resolver) {
    // A tree built outside the level scope (a view template, a test) has no sound service.
    if (auto service = resolver.TryResolve<SoundService>())
        Construct(std::move(service));
}

void PlaySound::Awake() {
    if (auto* button = GetGameObject()->GetComponent<Engine::Button>())
        _click = button->OnClickAsObservable().Subscribe([this](const Engine::Unit&) { Play(); });
}

void PlaySound::OnDestroy() {
    if (_click)
        _click->Dispose();
    // Cleared so that the destructor does not dispose the same subscription again.
    _click = nullptr;
}

void PlaySound::Play() {
    // A request that comes too early is dropped, not queued for later.
    if (_soundService && _soundService->IsInitialized())
        _soundService->RequestSoundPlay(_id);
}

void PlaySound::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == kPlayEvent)
        Play();
}

} // namespace Tarnvale::Gameplay::Audio
