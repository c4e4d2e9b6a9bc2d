/*
 * Plays a looping sound on an object's own audio source. OnInit prepares the source and finds the
 * service, OnRun looks up the binding and starts a clip, and OnClear stops it. The service serves
 * only as a lookup here; playback does not go through its sources.
 */
#include "game/presentation/audio/PlaySoundComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/audio/SoundBinding.h"
#include "game/presentation/audio/SoundService.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Audio {

const Engine::FieldList<PlaySoundComponent>& PlaySoundComponent::Fields() {
    static const Engine::FieldList<PlaySoundComponent> fields =
        Engine::FieldList<PlaySoundComponent>("PlaySoundComponent")
            .Field("_audioSource", &PlaySoundComponent::_audioSource)
            .Field("_soundId", &PlaySoundComponent::_soundId);
    return fields;
}

void PlaySoundComponent::OnInit() {
    if (!_audioSource)
        throw Engine::InvalidOperationException("PlaySoundComponent on '" + GetGameObject()->Path() +
                                                "' has no _audioSource.");
    _soundService = GetFlow()->Resolve<SoundService>();
    _audioSource->SetPlayOnAwake(false);
    _audioSource->SetLoop(true);
}

void PlaySoundComponent::OnRun() {
    if (!_soundService || !_audioSource)
        return;
    // An id without a binding gives null here, or throws when the service is set to treat that as
    // an error.
    const SoundBinding* binding = _soundService->GetAudioSound(_soundId);
    if (!binding)
        return;
    _audioSource->SetVolume(binding->Volume());
    // GetClip draws one of the sound's clips, so an object that runs again may loop a different
    // one.
    _audioSource->SetClip(binding->GetClip());
    _audioSource->Play();
}

void PlaySoundComponent::OnClear() {
    if (_audioSource)
        _audioSource->Stop();
}

} // namespace Tarnvale::Gameplay::Audio
