/*
 * Plays the sounds of a table through audio sources that all sit on one root object. Init creates
 * the sources, maps each sound's GUID to one and loads the saved music and effects switches; Run
 * then subscribes to those switches to mute the shared sources and save changes. Play, stop and
 * volume calls first find the binding and then its source, so Init must come before any of them.
 */
#include "game/presentation/audio/SoundServiceBase.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/presentation/audio/NoSoundException.h"
#include "game/presentation/audio/SoundBinding.h"
#include "game/presentation/audio/SoundsData.h"

namespace Tarnvale::Gameplay::Audio {

namespace {
std::string KindError(const SoundBinding& binding, const SoundsData& data) {
    // The kind is printed as a number because a value outside the enum has no name.
    return "Sound '" + binding.Id().Name() + "' of '" + data.Name() + "' has an unknown source kind " +
           std::to_string(static_cast<int>(binding.CommonSourceType())) + ".";
}
} // namespace

SoundServiceBase::SoundServiceBase(std::shared_ptr<SoundsData> data, SoundServiceParams params,
                                   std::shared_ptr<Core::IPrefsService> prefsService)
    : _data(std::move(data)), _params(std::move(params)), _prefsService(std::move(prefsService)) {}

// The subscriptions made in Run capture this, so they have to end with the object.
SoundServiceBase::~SoundServiceBase() { _disposable.Dispose(); }

Engine::Handle<Engine::AudioSource> SoundServiceBase::CreateAudioSource() {
    auto* source = _params.CommonAudioSourceRoot->GetGameObject()->AddComponent<Engine::AudioSource>();
    source->SetOutputGroup(_params.DefaultAudioMixerGroup);
    // Returned as a handle, so later users ask for the source each time and check for null instead
    // of keeping a raw pointer.
    return source->GetHandleAs<Engine::AudioSource>();
}

void SoundServiceBase::Init() {
    if (!_data)
        throw Engine::ArgumentNullException("The sound service has no SoundsData.");
    if (!_params.CommonAudioSourceRoot)
        throw Engine::InvalidOperationException("The sound service has no CommonAudioSourceRoot for its audio sources.");
    // The shared sources must exist before the loop, which copies their handles into the map.
    _music = CreateAudioSource();
    _sfx = CreateAudioSource();
    for (const SoundBinding& binding : _data->Sounds()) {
        Engine::Handle<Engine::AudioSource> source;
        // Only None gets a source of its own. A table with two Music, three OneShot and one None
        // row therefore uses three sources, and starting one Music sound replaces the other.
        switch (binding.CommonSourceType()) {
        case AudioSourceType::OneShot: source = _sfx; break;
        case AudioSourceType::Music: source = _music; break;
        case AudioSourceType::None: source = CreateAudioSource(); break;
        default: throw Engine::ArgumentException(KindError(binding, *_data));
        }
        // Emplace refuses a GUID that is already present, so a duplicate row stops Init instead of
        // being silently ignored.
        if (!_sources.emplace(binding.Id().GetGuid(), source).second)
            throw Engine::InvalidOperationException("Sound '" + binding.Id().Name() + "' (" + binding.Id().ToString() +
                                                    ") is bound twice in '" + _data->Name() + "'.");
    }
    // With no saved key the switch keeps its initial value; the false passed to GetBool is not the
    // default for a first start.
    if (_prefsService->HasKey(MusicEnabled))
        _musicEnabledProp.SetValue(_prefsService->GetBool(MusicEnabled, false));
    if (_prefsService->HasKey(SfxEnabled))
        _sfxEnabledProp.SetValue(_prefsService->GetBool(SfxEnabled, false));
}

void SoundServiceBase::Run() {
    // Only the shared music source is muted, so sounds of kind None are not affected by either
    // switch. The setting is saved even when the source is gone.
    _disposable.Add(_musicEnabledProp.Subscribe([this](const bool& enabled) {
        if (auto* music = _music.Get())
            music->SetMute(!enabled);
        _prefsService->SetBool(MusicEnabled, enabled);
    }));
    _disposable.Add(_sfxEnabledProp.Subscribe([this](const bool& enabled) {
        if (auto* sfx = _sfx.Get())
            sfx->SetMute(!enabled);
        _prefsService->SetBool(SfxEnabled, enabled);
    }));
}

void SoundServiceBase::Dispose() { _disposable.Dispose(); }

const SoundBinding* SoundServiceBase::GetAudioSound(const SoundId& id) const {
    if (const SoundBinding* binding = _data->GetSound(id))
        return binding;
    // The params decide whether an unbound id is an error or just a warning, so callers must be
    // ready for both an exception and null.
    if (_params.NoSoundException)
        throw NoSoundException("No sound: " + id.Name());
    Engine::Log::Warning("No sound: '{}'", id.Name());
    return nullptr;
}

Engine::AudioSource* SoundServiceBase::SourceOf(const SoundId& id) const {
    auto it = _sources.find(id.GetGuid());
    // Null means either that the id has no entry or that its source no longer exists.
    return it == _sources.end() ? nullptr : it->second.Get();
}

void SoundServiceBase::RequestSoundPlay(const SoundId& id) {
    const SoundBinding* binding = GetAudioSound(id);
    if (!binding)
        return;
    Engine::AudioSource* source = SourceOf(binding->Id());
    if (!source)
        throw Engine::InvalidOperationException("No audio source for sound: " + id.Name());
    // Loop and volume are set before the check for a clip that is already playing, so a repeated
    // request still restores the authored volume. The music fades in SoundService rely on this.
    source->SetLoop(binding->Loop());
    source->SetVolume(binding->Volume());
    const std::shared_ptr<Engine::AudioClip> clip = binding->GetClip();
    if (!clip)
        Engine::Log::Warning("No audio clip found for {}", id.Name());
    switch (binding->CommonSourceType()) {
    case AudioSourceType::None:
    case AudioSourceType::Music:
        // If the drawn clip is already playing it carries on without a restart. A sound with
        // several clips may draw another one, which then replaces it.
        if (source->Clip() == clip && source->IsPlaying())
            return;
        source->SetClip(clip);
        source->Play();
        return;
    case AudioSourceType::OneShot:
        source->PlayOneShot(clip, source->Volume());
        return;
    default: throw Engine::ArgumentException(KindError(*binding, *_data));
    }
}

void SoundServiceBase::RequestSoundStop(const SoundId& id) {
    const SoundBinding* binding = GetAudioSound(id);
    if (!binding)
        return;
    // One-shots share a single source, so stopping it could not pick out one of them.
    if (binding->CommonSourceType() != AudioSourceType::None && binding->CommonSourceType() != AudioSourceType::Music)
        throw Engine::ArgumentException("Sound '" + id.Name() + "' is a one-shot and cannot be stopped.");
    // For a Music sound this is the shared source, so it stops whatever track is on it, even one
    // started under another id.
    if (Engine::AudioSource* source = SourceOf(binding->Id()))
        source->Stop();
}

bool SoundServiceBase::IsSoundPlaying(const SoundId& id) const {
    // Asks the table directly, so an unbound id is simply not playing, with no warning or
    // exception.
    const SoundBinding* binding = _data->GetSound(id);
    if (!binding)
        return false;
    const Engine::AudioSource* source = SourceOf(binding->Id());
    // On a shared source the answer is about the source, not the id: it is also true while another
    // sound of the same kind plays there.
    return source && source->IsPlaying();
}

void SoundServiceBase::SetVolume(const SoundId& id, float volume) {
    // Negative volumes are ignored, and the source keeps its current one.
    if (volume < 0.0f)
        return;
    const SoundBinding* binding = GetAudioSound(id);
    if (!binding)
        return;
    // The value lasts only until the next play request on this source, which sets the binding's
    // volume again. On a shared source it applies to the other sounds there too.
    if (Engine::AudioSource* source = SourceOf(binding->Id()))
        source->SetVolume(volume);
}

} // namespace Tarnvale::Gameplay::Audio
