/*
 * Assembles the small records that describe advert events, each from a service pointer plus the
 * field parts that apply to it. The parts decide what a reader can obtain:
 * AdsMessages::CreateMessage finds them by base class, while the start and show results live in
 * the records themselves and need their own getters. Short constructors delegate to the full ones
 * with empty optionals, so a field nobody supplied stays distinguishable from a supplied value.
 * Templates cover the shapes shared by interstitials and rewarded videos, and the aliases near the
 * end name the concrete types.
 */
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "game/services/analytics/ads/AdsEventArgsParts.h"
#include "game/services/analytics/ads/AdsResults.h"

namespace Tarnvale::Services::Analytics {

// Declarations are enough, because the records only store and print pointers to these services.
class IInterstitialService;
class IRewardedVideoService;
class IBannerService;

namespace AdsDetail {
// Prints the address, not the object, so the service is not dereferenced here. A typed service
// pointer picks this overload over the one for std::optional<bool>, since its standard conversion
// to const void* outranks a user-defined one.
inline std::string Text(const void* service) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", service);
    return text;
}
// The tags are never instantiated; they only make two distinct types out of PlacedAdEventArgs, so
// a handler for reveals cannot be given a click record.
struct HasRevealedTag {};
struct ClickedTag {};
} // namespace AdsDetail

// The immutable arguments of the advert events. A short constructor takes the service and, where
// the record has them, the start or show result and the placement; the full one takes every field.
// With*() returns a copy with one field replaced. ToString is diagnostic only.

/// A start was asked for, with its result.
template <typename TService, typename TResult>
class StartRequestedEventArgs : public ServicePart<TService>, public PlacementPart {
public:
    // The inherited fields are assigned in the body because a constructor cannot initialise its
    // base's members in its own list. this-> is needed for _service, whose base depends on
    // TService; PlacementPart is no template, so _placement is found without it.
    StartRequestedEventArgs(TService* service, TResult result, std::optional<std::string> placement) : _result(result) {
        this->_service = service;
        _placement = std::move(placement);
    }
    TResult Result() const { return _result; }
    // The Analytics:: qualifier is required: inside the class a plain ToString finds this member
    // first, which hides the enum overloads.
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(this->_service) + ", Result: " + Analytics::ToString(_result) +
               ", Placement: " + AdsDetail::Text(_placement);
    }

private:
    // Belongs to no field part, so CreateMessage leaves it out; a reader has to take it from
    // Result().
    TResult _result;
};

/// An advert was revealed, or clicked (the tag tells the two apart).
template <typename TService, typename TTag>
class PlacedAdEventArgs : public ServicePart<TService>,
                          public PlacementPart,
                          public NetworkNamePart<PlacedAdEventArgs<TService, TTag>> {
public:
    PlacedAdEventArgs(TService* service, std::optional<std::string> placement)
        : PlacedAdEventArgs(service, std::nullopt, std::move(placement)) {}
    // The network name comes before the placement and both have the same type, so swapped
    // arguments still compile.
    PlacedAdEventArgs(TService* service, std::optional<std::string> networkName, std::optional<std::string> placement) {
        this->_service = service;
        this->_networkName = std::move(networkName);
        _placement = std::move(placement);
    }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(this->_service) + ", _networkName: " + AdsDetail::Text(this->_networkName) +
               ", Placement: " + AdsDetail::Text(_placement);
    }
};

/// An advert could not be revealed.
template <typename TService>
class RevealFailedEventArgs : public ServicePart<TService>,
                              public PlacementPart,
                              public NetworkNamePart<RevealFailedEventArgs<TService>>,
                              public MessagePart<RevealFailedEventArgs<TService>>,
                              public ErrorCodePart<RevealFailedEventArgs<TService>> {
public:
    // Leaves network name, message and code empty; CreateMessage then adds just the placement.
    RevealFailedEventArgs(TService* service, std::optional<std::string> placement)
        : RevealFailedEventArgs(service, std::nullopt, std::nullopt, std::nullopt, std::move(placement)) {}
    // Three of the arguments are optional strings, in the order network name, message, placement,
    // with the code between the last two; the compiler does not catch a mix-up.
    RevealFailedEventArgs(TService* service, std::optional<std::string> networkName, std::optional<std::string> message,
                          std::optional<int> errorCode, std::optional<std::string> placement) {
        this->_service = service;
        this->_networkName = std::move(networkName);
        this->_message = std::move(message);
        // An empty code and the code 0 stay different: the first prints as "null" and is left out
        // of the message, the second is added.
        this->_errorCode = errorCode;
        _placement = std::move(placement);
    }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(this->_service) + ", _networkName: " + AdsDetail::Text(this->_networkName) +
               ", _message: " + AdsDetail::Text(this->_message) + ", _errorCode: " + AdsDetail::Text(this->_errorCode) +
               ", Placement: " + AdsDetail::Text(_placement);
    }
};

/// An advert failed to load; it has no placement.
template <typename TService>
class LoadFailedEventArgs : public ServicePart<TService>,
                            public MessagePart<LoadFailedEventArgs<TService>>,
                            public ErrorCodePart<LoadFailedEventArgs<TService>>,
                            public AttemptPart<LoadFailedEventArgs<TService>> {
public:
    // explicit keeps a bare service pointer from turning into a failure record unnoticed. With all
    // three optionals empty and no placement part, CreateMessage adds nothing for it.
    explicit LoadFailedEventArgs(TService* service) : LoadFailedEventArgs(service, std::nullopt, std::nullopt, std::nullopt) {}
    // errorCode and attempt are both optional ints side by side: (service, "x", 3, 1) means code 3
    // on attempt 1.
    LoadFailedEventArgs(TService* service, std::optional<std::string> message, std::optional<int> errorCode,
                        std::optional<int> attempt) {
        this->_service = service;
        this->_message = std::move(message);
        this->_errorCode = errorCode;
        this->_attempt = attempt;
    }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(this->_service) + ", _message: " + AdsDetail::Text(this->_message) +
               ", _errorCode: " + AdsDetail::Text(this->_errorCode) + ", _attempt: " + AdsDetail::Text(this->_attempt);
    }
};

/// An interstitial was closed.
class InterstitialDismissedEventArgs : public ServicePart<IInterstitialService>,
                                       public PlacementPart,
                                       public ClickedPart<InterstitialDismissedEventArgs>,
                                       public NetworkNamePart<InterstitialDismissedEventArgs> {
public:
    // The click state is left empty, meaning unknown, which is not the same as false:
    // CreateMessage skips it, whereas a false is added.
    InterstitialDismissedEventArgs(IInterstitialService* service, std::optional<std::string> placement)
        : InterstitialDismissedEventArgs(service, std::nullopt, std::move(placement), std::nullopt) {}
    InterstitialDismissedEventArgs(IInterstitialService* service, std::optional<std::string> networkName,
                                   std::optional<std::string> placement, std::optional<bool> isClicked) {
        _service = service;
        _networkName = std::move(networkName);
        _placement = std::move(placement);
        _isClicked = isClicked;
    }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(_service) + ", _networkName: " + AdsDetail::Text(_networkName) +
               ", Placement: " + AdsDetail::Text(_placement) + ", IsClicked: " + AdsDetail::Text(_isClicked);
    }
};

/// A rewarded video was closed, watched to the end or not.
class RewardedVideoDismissedEventArgs : public ServicePart<IRewardedVideoService>,
                                        public PlacementPart,
                                        public ClickedPart<RewardedVideoDismissedEventArgs>,
                                        public NetworkNamePart<RewardedVideoDismissedEventArgs> {
public:
    // The two nullopts fill the network name and the click state, on either side of the placement.
    RewardedVideoDismissedEventArgs(IRewardedVideoService* service, RewardedVideoShowResult showResult,
                                    std::optional<std::string> placement)
        : RewardedVideoDismissedEventArgs(service, showResult, std::nullopt, std::move(placement), std::nullopt) {}
    RewardedVideoDismissedEventArgs(IRewardedVideoService* service, RewardedVideoShowResult showResult,
                                    std::optional<std::string> networkName, std::optional<std::string> placement,
                                    std::optional<bool> isClicked)
        : _showResult(showResult) {
        _service = service;
        _networkName = std::move(networkName);
        _placement = std::move(placement);
        _isClicked = isClicked;
    }
    RewardedVideoShowResult ShowResult() const { return _showResult; }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(_service) + ", ShowResult: " + Analytics::ToString(_showResult) +
               ", _networkName: " + AdsDetail::Text(_networkName) + ", Placement: " + AdsDetail::Text(_placement) +
               ", IsClicked: " + AdsDetail::Text(_isClicked);
    }

private:
    // A With*() copy keeps it: WithClickStatus(true) on a Watched record is still Watched.
    RewardedVideoShowResult _showResult;
};

using InterstitialStartRequestedEventArgs = StartRequestedEventArgs<IInterstitialService, InterstitialStartResult>;
using InterstitialHasRevealedEventArgs = PlacedAdEventArgs<IInterstitialService, AdsDetail::HasRevealedTag>;
using InterstitialRevealFailedEventArgs = RevealFailedEventArgs<IInterstitialService>;
using InterstitialClickedEventArgs = PlacedAdEventArgs<IInterstitialService, AdsDetail::ClickedTag>;
using InterstitialLoadFailedEventArgs = LoadFailedEventArgs<IInterstitialService>;

using RewardedVideoStartRequestedEventArgs = StartRequestedEventArgs<IRewardedVideoService, RewardedVideoStartResult>;
using RewardedVideoHasRevealedEventArgs = PlacedAdEventArgs<IRewardedVideoService, AdsDetail::HasRevealedTag>;
using RewardedVideoRevealFailedEventArgs = RevealFailedEventArgs<IRewardedVideoService>;
using RewardedVideoClickedEventArgs = PlacedAdEventArgs<IRewardedVideoService, AdsDetail::ClickedTag>;
using RewardedVideoLoadFailedEventArgs = LoadFailedEventArgs<IRewardedVideoService>;

/// A banner was clicked; it is a reference object shared by its subscribers.
class BannerClickedEventArgs : public ServicePart<IBannerService>, public NetworkNamePart<BannerClickedEventArgs> {
public:
    // One constructor with a default serves both forms. There is no placement part, so a message
    // made from this record gets no "placement" key, not even a null one.
    explicit BannerClickedEventArgs(IBannerService* service, std::optional<std::string> networkName = std::nullopt) {
        _service = service;
        // WithNetworkName yields a separate object, so other holders of this one keep seeing the
        // name set here.
        _networkName = std::move(networkName);
    }
    std::string ToString() const {
        return "Service: " + AdsDetail::Text(_service) + ", _networkName: " + AdsDetail::Text(_networkName);
    }
};

} // namespace Tarnvale::Services::Analytics
