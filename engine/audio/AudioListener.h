#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

/// Where the scene is heard from. Only one should be enabled at a time; the first enabled one on an
/// active object is the current one. The silent and SDL devices mix without positions, so the
/// listener's place does not change what is heard yet.
class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;
    ~AudioListener() override;

    /// The current listener, or null while none is enabled.
    static AudioListener* Current();
    /// The enabled listeners on active objects, in enable order.
    static const std::vector<AudioListener*>& ActiveListeners();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
