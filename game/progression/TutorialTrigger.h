#pragma once

namespace Tarnvale::Utils::Tutorial {

/// An extra action a step's events carry; readers test it as bit flags.
enum class TutorialTrigger : int { None = 0, RateUs = 1, LiveopsPack = 2 };

inline bool HasTrigger(TutorialTrigger value, TutorialTrigger flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

} // namespace Tarnvale::Utils::Tutorial
