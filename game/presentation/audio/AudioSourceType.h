#pragma once

namespace Tarnvale::Gameplay::Audio {

/// Which source plays a sound: a source of its own (None), the shared music source, or the shared
/// effects source. Authored by name ("None", "Music", "OneShot") or number.
enum class AudioSourceType : int { None = 0, Music = 1, OneShot = 2 };

} // namespace Tarnvale::Gameplay::Audio
