#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/AdMediationAdInfo.h"

namespace Engine {

/// The two advert kinds the game asks the ad-mediation SDK for.
enum class AdMediationAdKind { Rewarded, Interstitial };

/// "rewarded" or "interstitial".
const char* ToString(AdMediationAdKind kind);

/// What the ad-mediation SDK tells about the adverts of one kind. Every notification names the ad
/// unit it is for. All come on the main thread, except `OnAdRevenuePaid`, which comes on a worker
/// thread. The defaults ignore a notification.
class IAdMediationAdListener {
public:
    virtual ~IAdMediationAdListener() = default;
    virtual void OnAdLoaded(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*info*/) {}
    virtual void OnAdLoadFailed(const std::string& /*adUnitId*/, const AdMediationErrorInfo& /*error*/) {}
    virtual void OnAdDisplayed(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*info*/) {}
    virtual void OnAdDisplayFailed(const std::string& /*adUnitId*/, const AdMediationErrorInfo& /*error*/,
                                   const AdMediationAdInfo& /*info*/) {}
    virtual void OnAdHidden(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*info*/) {}
    /// Rewarded adverts: the viewer earned the reward.
    virtual void OnAdReceivedReward(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*info*/) {}
    /// Interstitial adverts: the advert paid its revenue (`info.Revenue`); on a worker thread.
    virtual void OnAdRevenuePaid(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*info*/) {}
    /// Rewarded adverts: an expired advert was replaced by a fresh one.
    virtual void OnExpiredAdReloaded(const std::string& /*adUnitId*/, const AdMediationAdInfo& /*expired*/,
                                     const AdMediationAdInfo& /*fresh*/) {}
};

/// The ad-mediation SDK: its start, its privacy switch, its debug switches, and loading and
/// showing adverts per kind and ad unit. Main thread.
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    /// Starts the initialisation; later calls do nothing.
    virtual void Initialize() = 0;
    /// `ended` is called once, on the main thread, a frame after the initialisation ended (or after
    /// this call, if it already had): true when the SDK can load adverts.
    virtual void OnInitializationEnded(std::function<void(bool success)> ended) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    /// The last value set; false until one is.
    virtual bool HasUserConsent() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void ShowMediationDebugger() = 0;

    /// Who hears the notifications of `kind` (one listener per kind; held weakly, so a listener that
    /// is gone hears nothing).
    virtual void SetAdListener(AdMediationAdKind kind, std::weak_ptr<IAdMediationAdListener> listener) = 0;
    /// Loads one advert for the unit; `OnAdLoaded` or `OnAdLoadFailed` follows.
    virtual void LoadAd(AdMediationAdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdMediationAdKind kind, const std::string& adUnitId) const = 0;
    /// Shows the loaded advert of the unit at the game's `placement`; `OnAdDisplayed` then
    /// `OnAdHidden`, or `OnAdDisplayFailed`.
    virtual void ShowAd(AdMediationAdKind kind, const std::string& adUnitId, const std::string& placement = "") = 0;
};

/// How the desktop stand-in puts a displayed advert in front of the player.
class IAdMediationStandInScreen {
public:
    virtual ~IAdMediationStandInScreen() = default;
    /// True when a player closes the advert (a window); false when it closes itself after its
    /// seconds (a picture taken without a player).
    virtual bool PlayerCloses() const = 0;
    /// Shows the advert with a countdown of `seconds` and a close button; `closed` is called once
    /// when it goes, with whether the countdown had ended. Not called when the screen cannot show.
    virtual void Show(AdMediationAdKind kind, const std::string& placement, double seconds,
                      std::function<void(bool countdownEnded)> closed) = 0;
};

} // namespace Engine
