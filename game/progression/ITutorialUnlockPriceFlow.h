#pragma once

namespace Tarnvale::Gameplay::Tutorial {

/// How much of one price entry is already there, for the required-item panels.
class ITutorialUnlockPriceFlow {
public:
    virtual ~ITutorialUnlockPriceFlow() = default;
    virtual int GetCurrentAmount() = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
