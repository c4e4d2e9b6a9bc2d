#pragma once

namespace Tarnvale::Core::PrefsKeys {

/// bool, absent: true (music on).
inline constexpr const char* MusicEnabled = "MusicEnabled";
/// bool, absent: true (sound effects on).
inline constexpr const char* SfxEnabled = "SfxEnabled";
/// bool, absent: true (vibration on).
inline constexpr const char* Vibro = "Vibro";
/// int, whole seconds of game time played over all runs.
inline constexpr const char* SecondsPassedGlobal = "SecondsPassedGlobal";
/// long, unix seconds of the first run; absent until that run writes it.
inline constexpr const char* AppInstallTimestamp = "AppInstallTimestamp";
/// int, sessions started so far.
inline constexpr const char* SessionCount = "SessionCount";
/// int, interstitial adverts watched.
inline constexpr const char* InterstitialsWatchCount = "InterstitialsWatchCount";
/// int, rewarded videos watched.
inline constexpr const char* RewardedVideosWatchCount = "RewardedVideosWatchCount";

} // namespace Tarnvale::Core::PrefsKeys
