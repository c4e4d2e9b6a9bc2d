/*
 * Turns the notifications of the rewarded advert wrappers into analytics events, and forwards
 * revenue and impressions to the attribution, Facebook and Firebase services. Run starts a
 * connection probe and subscribes six handlers to each wrapper; Dispose ends those subscriptions.
 * Each handler starts its message with Begin, reports, flushes the queued events and then starts a
 * new probe. The probe answers later, so an event carries the connection state known before it,
 * not one measured for it.
 */
#include "game/services/analytics/RewardedAnalytics.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/services/analytics/CommonAnalytics.h"

namespace Tarnvale::Services::Analytics {

namespace {
using Messages = CommonAnalytics::Messages;

constexpr const char* kAdType = "ad_type";
constexpr const char* kConnection = "connection";
constexpr const char* kUsd = "USD";

/// The SDK leaves the network blank when it knows none: that reads as no network at all.
AnalyticsValue Network(const std::string& name) {
    return name.empty() ? AnalyticsValue() : AnalyticsValue(name);
}

// Both pointers are taken by value, so the coroutine keeps the helper and the target number alive
// while it waits, even if the tracker has gone by then.
Engine::Task<> ProbeAsync(std::shared_ptr<IConnectionHelper> helper, std::shared_ptr<std::int32_t> state) {
    try {
        // The state changes only once an answer has arrived, so events reported during the wait
        // still use the previous one.
        const bool connected = co_await helper->IsConnectedAsync();
        *state = connected ? 1 : 0;
    } catch (const std::exception&) {
        // The last answer stands.
    }
}
} // namespace

RewardedAnalytics::RewardedAnalytics(std::vector<std::shared_ptr<Ads::IRewardedAnalytics>> rewardedAnalytics,
                                     std::shared_ptr<IAnalyticsService> analyticsService,
                                     std::shared_ptr<Social::IFacebookService> facebookService,
                                     std::shared_ptr<Attribution::IAppsflyerService> appsflyerService,
                                     std::shared_ptr<Cloud::IFirebaseService> firebaseService,
                                     std::shared_ptr<IConnectionHelper> connectionHelper, std::string adPlatform)
    : _rewardedAnalytics(std::move(rewardedAnalytics)), _analyticsService(std::move(analyticsService)),
      _facebookService(std::move(facebookService)), _appsflyerService(std::move(appsflyerService)),
      _firebaseService(std::move(firebaseService)), _connectionHelper(std::move(connectionHelper)),
      _adPlatform(std::move(adPlatform)) {}

void RewardedAnalytics::Run() {
    // The bag must exist before Subscribe, which dereferences it.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    UpdateConnectionStateAsync();
    for (const auto& wrapper : _rewardedAnalytics)
        Subscribe(*wrapper);
}

void RewardedAnalytics::Dispose() {
    // There is no bag if Run was never called.
    if (_disposable)
        _disposable->Dispose();
}

void RewardedAnalytics::UpdateConnectionStateAsync() {
    // This pointer refers to the number inside the cached state but shares ownership of the whole
    // state object, so a late answer writes to memory that still exists.
    std::shared_ptr<std::int32_t> state(_cachedConnectionState, &_cachedConnectionState->Value);
    // Nobody awaits the probe; the caller goes on at once.
    ProbeAsync(_connectionHelper, std::move(state)).Forget();
}

void RewardedAnalytics::Subscribe(Ads::IRewardedAnalytics& wrapper) {
    // The wrappers are run-wide and outlive the level: the bag ends every subscription first.
    auto* w = &wrapper;
    auto& bag = *_disposable;
    // The handlers capture raw pointers to this tracker and to the wrapper, so each handle has to
    // go into the bag; one left out could call a tracker that no longer exists.
    Engine::AddTo(wrapper.Finished().Subscribe([this, w](const Ads::AdInfoEvent& e) { OnFinished(*w, e); }), bag);
    Engine::AddTo(wrapper.Loaded().Subscribe([this, w](const Ads::AdInfoEvent& e) { OnLoaded(*w, e); }), bag);
    Engine::AddTo(wrapper.AdDisplayedEvent().Subscribe([this, w](const Ads::AdInfoEvent& e) { OnDisplayed(*w, e); }),
                  bag);
    Engine::AddTo(wrapper.FailedToDisplayEvent().Subscribe(
                      [this, w](const Ads::AdDisplayFailedEvent& e) { OnFailedToDisplay(*w, e); }),
                  bag);
    Engine::AddTo(wrapper.OnRewardAdHidden().Subscribe([this, w](const Ads::AdInfoEvent& e) { OnHidden(*w, e); }), bag);
    Engine::AddTo(wrapper.OnRewardedAdLoadFailed().Subscribe([this, w](const Ads::AdErrorEvent& e) { OnLoadFailed(*w, e); }),
                  bag);
}

// Builds the fields shared by all rewarded events: advert type, result and the cached connection
// state, where a finished probe stores 1 for connected and 0 for not. The handlers add the rest.
AnalyticsMessage RewardedAnalytics::Begin(const Ads::IRewardedAnalytics& wrapper, const char* result) const {
    AnalyticsMessage message;
    message.Add(kAdType, wrapper.Type());
    message.Add(Messages::Result, result);
    message.Add(kConnection, _cachedConnectionState->Value);
    return message;
}

// The common ending of the handlers that forward nothing to other services. The flush comes first,
// and the new probe then serves the next event.
void RewardedAnalytics::EndReport() {
    _analyticsService->SendEventsBuffer();
    UpdateConnectionStateAsync();
}

// Guards only the forwarding to the other services; the handlers report their own analytics event
// before asking. The flag stays set after the first warning, so later notifications without a unit
// are refused silently.
bool RewardedAnalytics::HasAdUnit(const Engine::AdMediationAdInfo& info) {
    if (!info.AdUnitIdentifier.empty())
        return true;
    if (!_warnedNoAdUnit)
        Engine::Log::Warning("[RewardedAnalytics] an advert notification came without its ad unit; its revenue and "
                             "impression are not forwarded");
    _warnedNoAdUnit = true;
    return false;
}

void RewardedAnalytics::OnFinished(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event) {
    const auto& [info, placement] = event;
    auto message = Begin(wrapper, "watched");
    message.Add(Messages::Placement, placement);
    message.Add(Messages::AdNetwork, Network(info.NetworkName));
    _analyticsService->ReportEvent(Messages::RewardFinished, message);
    // Flushed before the forwarding, so the analytics event has been handed over before the
    // revenue calls start. That is why the probe is started separately at the end instead of
    // through EndReport.
    _analyticsService->SendEventsBuffer();
    if (HasAdUnit(info)) {
        _facebookService->SendAdRevenue(info);
        Attribution::AdReveneInfo revenue;
        // The unit and type come from the wrapper, while the amount and network come from the
        // notification, whose own unit only has to be present here.
        revenue.AdUnitId = wrapper.AD_UNIT_ID();
        revenue.AdType = wrapper.Type();
        revenue.Placement = placement;
        revenue.Currency = kUsd;
        revenue.Revenue = info.Revenue;
        revenue.NetworkName = info.NetworkName;
        _appsflyerService->SendAdRevenue(revenue);
    }
    UpdateConnectionStateAsync();
}

void RewardedAnalytics::OnLoaded(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event) {
    const auto& [info, placement] = event;
    auto message = Begin(wrapper, "success");
    message.Add(Messages::AdNetwork, Network(info.NetworkName));
    message.Add(Messages::Placement, placement);
    _analyticsService->ReportEvent(Messages::RewardLoaded, message);
    EndReport();
}

void RewardedAnalytics::OnDisplayed(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event) {
    const auto& [info, placement] = event;
    auto message = Begin(wrapper, "start");
    message.Add(Messages::Placement, placement);
    message.Add(Messages::AdNetwork, Network(info.NetworkName));
    _analyticsService->ReportEvent(Messages::RewardStart, message);
    _analyticsService->SendEventsBuffer();
    // The impression is sent when the advert is shown, the revenue only when it is finished. An
    // advert that is shown but not finished therefore gives an impression and no revenue record.
    if (HasAdUnit(info)) {
        const Cloud::FirebaseEventParameters impression{{"ad_platform", _adPlatform},
                                                        {"ad_source", info.NetworkName},
                                                        {"ad_unit_name", info.AdUnitIdentifier},
                                                        {"ad_format", info.AdFormat},
                                                        {"value", info.Revenue},
                                                        {"currency", std::string(kUsd)}};
        _firebaseService->SendEvent("ad_impression", &impression);
    }
    UpdateConnectionStateAsync();
}

void RewardedAnalytics::OnFailedToDisplay(const Ads::IRewardedAnalytics& wrapper, const Ads::AdDisplayFailedEvent& event) {
    const auto& [info, error, placement] = event;
    // One failure gives two events: the start event with "canceled", then the start-failed event
    // with "fail". Counts of the start event thus include failed attempts and must be split by
    // result. The message is built anew each time because the result differs, and one flush after
    // the loop covers both.
    for (const auto& [name, result] : {std::pair{Messages::RewardStart, "canceled"}, std::pair{Messages::RewardStartFailed, "fail"}}) {
        auto message = Begin(wrapper, result);
        message.Add(Messages::Placement, placement);
        message.Add(Messages::AdNetwork, Network(info.NetworkName));
        message.Add(Messages::Message, error.Message);
        _analyticsService->ReportEvent(name, message);
    }
    EndReport();
}

void RewardedAnalytics::OnHidden(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event) {
    const auto& [info, placement] = event;
    // "success" here means that the advert was closed; the handler doesn't check whether it was
    // watched to the end.
    auto message = Begin(wrapper, "success");
    message.Add(Messages::Placement, placement);
    message.Add(Messages::AdNetwork, Network(info.NetworkName));
    // The message field carries the waterfall details here, not an error text as in the failure
    // handlers.
    message.Add(Messages::Message, info.WaterfallInfo);
    _analyticsService->ReportEvent(Messages::RewardClose, message);
    EndReport();
}

void RewardedAnalytics::OnLoadFailed(const Ads::IRewardedAnalytics& wrapper, const Ads::AdErrorEvent& event) {
    const auto& [error, placement] = event;
    // As with a failed display, two events go out: the loaded event with "not_available", so that
    // it covers both outcomes of a load, then the load-failed event with "fail".
    for (const auto& [name, result] : {std::pair{Messages::RewardLoaded, "not_available"}, std::pair{Messages::RewardAdLoadFailed, "fail"}}) {
        auto message = Begin(wrapper, result);
        message.Add(Messages::Placement, placement);
        // A load error comes without advert info, so the waterfall name fills the network field;
        // an empty name is treated like a blank network.
        message.Add(Messages::AdNetwork, Network(error.WaterfallName));
        message.Add(Messages::Message, error.Message);
        _analyticsService->ReportEvent(name, message);
    }
    EndReport();
}

} // namespace Tarnvale::Services::Analytics
