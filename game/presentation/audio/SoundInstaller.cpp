/*
 * Sets up sound for a level: builds a small mixer tree, turns the authored fields into
 * SoundServiceParams, and binds both the mixer and the service in the container. The params hold a
 * group from that same tree, so whoever resolves SoundMixer reaches the very group the service's
 * sources output to.
 */
#include "game/presentation/audio/SoundInstaller.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/presentation/hud/IHudWorld.h"

namespace Tarnvale::Gameplay::Audio {

const Engine::FieldList<SoundInstaller>& SoundInstaller::Fields() {
    static const Engine::FieldList<SoundInstaller> fields =
        Engine::FieldList<SoundInstaller>("SoundInstaller")
            .Field("_commonAudioSourceRoot", &SoundInstaller::_commonAudioSourceRoot)
            .Field("_defaultAudioMixerGroup", &SoundInstaller::_defaultAudioMixerGroup)
            .Field("_noSoundException", &SoundInstaller::_noSoundException);
    return fields;
}

void SoundInstaller::InstallBindings(Engine::DiContainer& container) {
    auto mixer = std::make_shared<SoundMixer>();
    // Master has to exist first, because the other two groups take it as their parent.
    mixer->Master = std::make_shared<Engine::AudioMixerGroup>("Master");
    mixer->Music = std::make_shared<Engine::AudioMixerGroup>("Music", mixer->Master);
    mixer->Effects = std::make_shared<Engine::AudioMixerGroup>("Effects", mixer->Master);

    SoundServiceParams params;
    Engine::GameObject* root = _commonAudioSourceRoot ? _commonAudioSourceRoot : GetGameObject();
    params.CommonAudioSourceRoot = root->GetTransform();
    params.NoSoundException = _noSoundException;
    // The names are compared exactly, so "master" in lower case ends in the exception. That is
    // thrown before the first Bind call, so a wrong name registers nothing from this installer.
    if (_defaultAudioMixerGroup == "Master")
        params.DefaultAudioMixerGroup = mixer->Master;
    else if (_defaultAudioMixerGroup == "Music")
        params.DefaultAudioMixerGroup = mixer->Music;
    else if (_defaultAudioMixerGroup == "Effects")
        params.DefaultAudioMixerGroup = mixer->Effects;
    else
        throw Engine::InvalidOperationException("SoundInstaller on '" + GetGameObject()->Path() +
                                                "': _defaultAudioMixerGroup must be \"Master\", \"Music\" or "
                                                "\"Effects\", got \"" + _defaultAudioMixerGroup + "\".");
    container.Bind<SoundMixer>().FromInstance(mixer);
    // Only the params are given here. The data, prefs service and HUD world that SoundService's
    // constructor also takes must come from the container.
    container.Bind<SoundService, SoundServiceBase, Engine::IDisposable>().To<SoundService>().WithArguments(params);
}

} // namespace Tarnvale::Gameplay::Audio
