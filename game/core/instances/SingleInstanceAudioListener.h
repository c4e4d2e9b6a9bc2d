#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/audio/AudioListener.h"
#include "game/core/instances/SingleInstanceBehaviour.h"

namespace Tarnvale::Utils {

/// Keeps one the audio listener enabled across scenes loaded on top of each other (the last started);
/// authored as {"type": "SingleInstanceAudioListener", "_component": "<object path of the AudioListener>"}.
class SingleInstanceAudioListener final : public SingleInstanceBehaviour<Engine::AudioListener> {
public:
    static const Engine::FieldList<SingleInstanceAudioListener>& Fields();
};

} // namespace Tarnvale::Utils
