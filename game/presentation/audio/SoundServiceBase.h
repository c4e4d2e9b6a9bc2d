#pragma once

#include <memory>
#include <unordered_map>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Handle.h"
#include "game/core/ids/Guid.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/audio/SoundServiceParams.h"

namespace Engine {
class AudioSource;
}

namespace Tarnvale::Core {
class IPrefsService;
}

namespace Tarnvale::Gameplay::Audio {

class SoundBinding;
class SoundsData;

/// Plays a level's sounds and music by id from its sound table: one shared music source, one
/// shared effects source, and a source of its own for every binding of kind None, all made at
/// Init on the params' root object. Keeps the player's music and effects switches ("MusicEnabled",
/// "SfxEnabled" in the prefs); they mute only the two shared sources. Main thread only.
///
/// Ownership: the table, the prefs and the root object outlive the service; the sources live on
/// the root object. Dispose ends the switch subscriptions.
class SoundServiceBase : public Engine::IDisposable {
public:
    static constexpr const char* MusicEnabled = "MusicEnabled";
    static constexpr const char* SfxEnabled = "SfxEnabled";

    SoundServiceBase(std::shared_ptr<SoundsData> data, SoundServiceParams params,
                     std::shared_ptr<Core::IPrefsService> prefsService);
    SoundServiceBase(const SoundServiceBase&) = delete;
    SoundServiceBase& operator=(const SoundServiceBase&) = delete;
    ~SoundServiceBase() override;

    /// Makes the sources and reads the switches. Throws ArgumentException for a binding of an
    /// unknown kind and InvalidOperationException for a second binding of one id (both name the
    /// id and the table), or when the params have no root object.
    virtual void Init();
    /// Applies the switches to the shared sources and writes them to the prefs, now and on every change.
    virtual void Run();
    void Dispose() override;

    /// Plays the sound: loops and music restart only for another clip or a stopped source; a
    /// one-shot plays over what sounds on the effects source. Unbound id: see GetAudioSound.
    /// Throws InvalidOperationException "No audio source for sound: <name>" when its source is gone.
    void RequestSoundPlay(const SoundId& id);
    /// Stops a sound of kind None or Music; ArgumentException for a one-shot.
    void RequestSoundStop(const SoundId& id);
    /// Whether the sound's source plays; false for an unbound id (silently) or a source that is gone.
    bool IsSoundPlaying(const SoundId& id) const;
    /// The binding of `id`. Without one: throws NoSoundException "No sound: <name>" when the params
    /// ask for it, otherwise warns "No sound" and returns null.
    const SoundBinding* GetAudioSound(const SoundId& id) const;

    /// The switches the pause screen reads and sets; sources owned by world objects may follow
    /// SfxEnabledProp to mute themselves.
    Engine::ReactiveProperty<bool>& MusicEnabledProp() { return _musicEnabledProp; }
    Engine::ReactiveProperty<bool>& SfxEnabledProp() { return _sfxEnabledProp; }

    /// True once Init has made the sources.
    bool IsInitialized() const { return !_music.IsDestroyed(); }
    /// The shared sources and a binding's source (null before Init, or once gone); for tests and tools.
    Engine::AudioSource* MusicSource() const { return _music.Get(); }
    Engine::AudioSource* SfxSource() const { return _sfx.Get(); }
    Engine::AudioSource* SourceOf(const SoundId& id) const;

protected:
    /// Sets the volume of the sound's source; a negative volume changes nothing.
    void SetVolume(const SoundId& id, float volume);

    const std::shared_ptr<SoundsData>& Data() const { return _data; }
    Engine::CompositeDisposable& Disposables() { return _disposable; }

private:
    Engine::Handle<Engine::AudioSource> CreateAudioSource();

    std::shared_ptr<SoundsData> _data;
    SoundServiceParams _params;
    std::shared_ptr<Core::IPrefsService> _prefsService;
    Engine::ReactiveProperty<bool> _musicEnabledProp{true};
    Engine::ReactiveProperty<bool> _sfxEnabledProp{true};
    Engine::CompositeDisposable _disposable;
    std::unordered_map<Core::Guid, Engine::Handle<Engine::AudioSource>> _sources;
    Engine::Handle<Engine::AudioSource> _music;
    Engine::Handle<Engine::AudioSource> _sfx;
};

} // namespace Tarnvale::Gameplay::Audio
