/*
 * Holds the string constants that analytics code shares, grouped by use: event names, message keys
 * and values, preference keys, and the names other subsystems report. There is no logic here; the
 * text is what leaves the code, while the C++ identifier can differ from it. Changing an
 * identifier is a local matter, but changing a text changes what is reported or which stored
 * preference is found.
 */
#pragma once

namespace Tarnvale::Services::Analytics {

/// The analytics vocabulary: event names, parameter and payload keys, and preference keys.
struct CommonAnalytics {
    // The texts don't follow the identifiers word for word, so search by text when matching
    // reported events to code.
    struct Events {
        static constexpr const char* InterstitialCheckFailed = "interstitial_check_failed";
        static constexpr const char* InterstitialStartSucceeded = "interstitial_start_succeeded";
        // NotReady is reported as "not_available", here and for rewarded videos.
        static constexpr const char* InterstitialNotReady = "interstitial_not_available";
        // HasRevealed maps to the "start" text and RevealFailed to "start_failed", in both the
        // interstitial and the rewarded group.
        static constexpr const char* InterstitialHasRevealed = "interstitial_start";
        static constexpr const char* InterstitialRevealFailed = "interstitial_start_failed";
        static constexpr const char* InterstitialClicked = "interstitial_clicked";
        // Dismissed carries the "shown" text, so "interstitial_shown" stands for the dismissal and
        // "interstitial_start" for the reveal.
        static constexpr const char* InterstitialDismissed = "interstitial_shown";
        static constexpr const char* InterstitialLoadFailed = "interstitial_load_failed";
        static constexpr const char* RewardedVideoStartSucceeded = "reward_start_succeeded";
        static constexpr const char* RewardedVideoNotReady = "reward_not_available";
        static constexpr const char* RewardedVideoHasRevealed = "reward_start";
        static constexpr const char* RewardedVideoRevealFailed = "reward_start_failed";
        static constexpr const char* RewardedVideoClicked = "reward_clicked";
        // Watched, not HasRevealed, has the "shown" text; a canceled video has a text of its own.
        static constexpr const char* RewardedVideoWatched = "reward_shown";
        static constexpr const char* RewardedVideoCanceled = "reward_canceled";
        static constexpr const char* RewardedVideoLoadFailed = "reward_load_failed";
        static constexpr const char* BannerClicked = "banner_clicked";
        static constexpr const char* GameStart = "game_start";
        static constexpr const char* AppStart = "app_start";
        static constexpr const char* AppPause = "application_pause";
        static constexpr const char* AppFocus = "application_focus";
        static constexpr const char* HealthCheck = "healthcheck";
    };

    // A key may appear once in a message, because FlatDictionary::Add throws on a repeated one.
    // Two constants with the same text would therefore collide within one message.
    struct Messages {
        static constexpr const char* IsPaused = "is_paused";
        static constexpr const char* IsFocused = "is_focused";
        static constexpr const char* HasInternet = "has_internet";
        static constexpr const char* SessionCount = "session_count";
        static constexpr const char* SessionSeconds = "session_seconds";
        static constexpr const char* TotalGameplaySeconds = "total_seconds";
        // The two install keys differ only by the "_ts" suffix, so check which one a value belongs
        // under.
        static constexpr const char* AppInstallDate = "reg_day";
        static constexpr const char* AppInstallTimestamp = "reg_day_ts";
        static constexpr const char* DaysAfterAppInstall = "days_in_game";
        static constexpr const char* InterstitialWatchCount = "total_inter";
        static constexpr const char* RewardedVideoWatchCount = "total_reward";

        // Passed as a parameter value, a constant like this becomes a text, through
        // AnalyticsValue's const char* constructor.
        static constexpr const char* Rewarded = "rewarded";
        static constexpr const char* Interstitial = "interstitial";
        static constexpr const char* Placement = "placement";
        static constexpr const char* IsClicked = "is_clicked";
        static constexpr const char* AdNetwork = "ad_network";
        static constexpr const char* Message = "message";
        static constexpr const char* Attempt = "attempt";
        static constexpr const char* Skip = "skip";
        static constexpr const char* Result = "result";
        static constexpr const char* ErrorCode = "error_code";

        static constexpr const char* LevelType = "level_type";
        static constexpr const char* World = "world";
        static constexpr const char* Expedition = "expedition";
        static constexpr const char* Main = "main";
        static constexpr const char* LevelName = "level_name";
        static constexpr const char* LevelNumber = "level_number";
        static constexpr const char* StageName = "stage_name";
        static constexpr const char* StageNumber = "stage_number";

        static constexpr const char* ExpeditionStart = "expedition_start";
        static constexpr const char* ExpeditionFinish = "expedition_finish";
        static constexpr const char* LevelStart = "level_start";
        static constexpr const char* LevelFinish = "level_finish";
        static constexpr const char* StageStart = "stage_start";
        static constexpr const char* StageFinish = "stage_finish";
        // Has the same text as Events::RewardedVideoLoadFailed, so the two can't be told apart
        // once reported. RewardStartFailed likewise matches Events::RewardedVideoRevealFailed.
        static constexpr const char* RewardAdLoadFailed = "reward_load_failed";
        // Not the same text as Events::RewardedVideoHasRevealed, which is "reward_start".
        static constexpr const char* RewardStart = "video_ads_started";
        static constexpr const char* RewardLoaded = "video_ads_available";
        static constexpr const char* RewardFinished = "video_ads_watch";
        static constexpr const char* RewardClose = "reward_close";
        static constexpr const char* RewardStartFailed = "reward_start_failed";

        // Reserved for CommonPayloadAnalyticsServiceDecorator, which adds it to each event; a
        // message that already holds it makes that Add throw.
        static constexpr const char* CommonPayload = "common_payload";
    };

    // These name stored values, so a changed text would no longer find what was saved under the
    // old one. They are separate from the message keys: the install timestamp is stored under
    // "AppInstallTimestamp" but its message key is "reg_day_ts".
    struct PrefsKeys {
        static constexpr const char* SecondsPassedGlobal = "SecondsPassedGlobal";
        static constexpr const char* AppInstallTimestamp = "AppInstallTimestamp";
        static constexpr const char* SessionCount = "SessionCount";
        static constexpr const char* InterstitialsWatchCount = "InterstitialsWatchCount";
        static constexpr const char* RewardedVideosWatchCount = "RewardedVideosWatchCount";
    };
};

/// Event names reported by other subsystems.
struct AnalyticsKeys {
    // Lower-case texts with underscores, in the same style as the event names above.
    static constexpr const char* Upgrade = "upgrade";
    static constexpr const char* Unlock = "unlock";
    static constexpr const char* LoadLevel = "load_level";
    static constexpr const char* Mission = "mission";
    static constexpr const char* PlayerDeath = "player_death";
};

/// Parameter keys of those events.
struct AnalyticsParameters {
    // Distinct from Messages::LevelName and Messages::LevelNumber, whose texts are "level_name"
    // and "level_number".
    static constexpr const char* Level = "level";
    static constexpr const char* Name = "name";
    static constexpr const char* Amount = "amount";
};

} // namespace Tarnvale::Services::Analytics
