#pragma once

namespace Tarnvale::Gameplay::Tutorial {

/// The debug panel's switch of the steps' debug line on the task screen.
class ITutorialCheatInfo {
public:
    virtual ~ITutorialCheatInfo() = default;
    virtual bool IsTutorialInfoEnabled() const = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
