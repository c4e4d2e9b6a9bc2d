#pragma once

namespace Tarnvale::Gameplay::Tutorial {

/// The level's start cutscenes as the runner waits for them. Polled once per frame, so neither
/// call may allocate.
class IStartCutscenes {
public:
    virtual ~IStartCutscenes() = default;
    /// The level has a start cutscene to wait for.
    virtual bool HasCutScene() const = 0;
    virtual bool IsCutSceneFinished() const = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
