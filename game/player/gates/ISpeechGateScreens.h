#pragma once

#include <string>

namespace Engine {
class Transform;
}
namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Player {

/// The HUD's speech bubble over a world point, as the speech gates show it; bound by the level
/// start-up over the HUD's world popups. Main thread only.
class ISpeechBubbles {
public:
    virtual ~ISpeechBubbles() = default;
    /// Shows the bubble at `anchor` (open type Interactable, one popup height up) with the
    /// binding's text (`text` when it has none) for `time` seconds; it closes itself after its
    /// fade-out. `anchor` must outlive the bubble.
    virtual void ShowSpeech(Engine::Transform& anchor, Localization::DynamicLocalizationBinding& localizedText,
                            const std::string& text, float time) = 0;
};

/// The guided progression's camera focus: a one-second camera focus on a target, started and not
/// awaited. Main thread only.
class ITutorialScreenFocus {
public:
    virtual ~ITutorialScreenFocus() = default;
    virtual void FocusTarget(Engine::Transform* target) = 0;
};

} // namespace Tarnvale::Gameplay::Player
