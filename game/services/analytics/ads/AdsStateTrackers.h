/*
 * Connects advert service events to the analytics service. AdsStateTracker holds the shared
 * machinery: Run subscribes to one stream, and each event then passes through Unwrap,
 * ShouldReport, message building and reporting. What differs between adverts lies in the traits
 * structs, which name the service, the args type, the stream, the reported event and, where
 * needed, a filter or a buffer rule. Traits are read at compile time, so a new tracker needs a
 * traits struct and an alias but no new class body. A tracker does nothing before Run, and Dispose
 * ends its subscriptions.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/services/analytics/DictionaryPool.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/analytics/ads/AdsMessages.h"
#include "game/services/analytics/ads/IInterstitialService.h"

namespace Tarnvale::Services::Analytics {

/// Turns one advert event into an analytics event while it runs (Run to Dispose).
class IAdsStateTracker : public Engine::IDisposable {
public:
    // AnalyticsStartup::Run calls this on the trackers in its list, after the watch counters and
    // the app-state trackers have been run.
    virtual void Run() = 0;
};

/// One advert-state tracker: on each event of `Traits::Event` that `Traits::ShouldReport` accepts,
/// reports `Traits::EventName` with AdsMessages::CreateMessage of the argument, then sends the
/// events buffer unless `Traits::SendsBuffer` is false.
template <typename Traits>
class AdsStateTracker final : public IAdsStateTracker {
public:
    using Service = typename Traits::Service;
    using Args = typename Traits::Args;
    using Inject = Engine::Inject<Service, IAnalyticsService>;
    using Interfaces = Engine::Interfaces<IAdsStateTracker>;

    // Only stores the two services; no stream is touched until Run. Both pointers must be non-null
    // by then, since Run and the handler dereference them.
    AdsStateTracker(std::shared_ptr<Service> service, std::shared_ptr<IAnalyticsService> analyticsService)
        : _service(std::move(service)), _analyticsService(std::move(analyticsService)) {}
    // The subscribed handler captures `this`, so the subscriptions have to end before the object
    // goes away. The class is final, so the virtual call from the destructor reaches this very
    // Dispose.
    ~AdsStateTracker() override { Dispose(); }

    // Call it once per listening period: a second Run without a Dispose between them adds a second
    // subscription, and one event would then be handled twice.
    void Run() override {
        // Unwrap comes first so that OnEvent sees the plain args object even when the stream
        // carries a pointer to it.
        Engine::AddTo(Traits::Event(*_service).Subscribe([this](const Args& args) { OnEvent(Traits::Unwrap(args)); }),
                      _subscriptions);
    }
    void Dispose() override { _subscriptions.Clear(); }

private:
    // A template of its own because the type may differ from Args: for BannerClicked, Args is a
    // shared_ptr while T is BannerClickedEventArgs.
    template <typename T>
    void OnEvent(const T& args) {
        // Tested before the message is made, so a filtered event costs no pooled message and sends
        // no buffer.
        if (!Traits::ShouldReport(args))
            return;
        // Lives until the handler returns, so the contents stay valid through both ReportEvent and
        // SendEventsBuffer.
        PooledAnalyticsMessage message;
        AdsMessages::CreateMessage(args, *message);
        _analyticsService->ReportEvent(Traits::EventName, message.Get());
        // Comes after ReportEvent; the other way round, the buffer would be sent before this event
        // was reported. With SendsBuffer false the call is left out at compile time.
        if constexpr (Traits::SendsBuffer)
            _analyticsService->SendEventsBuffer();
    }

    std::shared_ptr<Service> _service;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    Engine::CompositeDisposable _subscriptions;
};

namespace AdsTrackerTraits {

// Defaults for a traits struct: send the buffer, pass the args through and report every event. A
// derived struct replaces one by declaring a static member of the same name, which hides this one.
// Nothing here is virtual; it works because AdsStateTracker looks the names up through `Traits::`.
struct Base {
    static constexpr bool SendsBuffer = true;
    // Returns the very reference it was given, so the args are not copied on the way to OnEvent.
    template <typename A>
    static const A& Unwrap(const A& args) { return args; }
    template <typename A>
    static bool ShouldReport(const A&) { return true; }
};

using E = CommonAnalytics::Events;

// Writes the traits for a stream whose events are all reported. Stream is the name of a const
// method of the service: for InterstitialClicked, Event becomes `return
// service.InterstitialClickedAsObservable();`. The struct keeps all the defaults of Base, so a
// case that needs a filter or an unwrap is written by hand below.
#define TARN_ADS_TRACKER_TRAITS(Name, ServiceType, ArgsType, Stream, Reported)                      \
    struct Name : Base {                                                                             \
        using Service = ServiceType;                                                                 \
        using Args = ArgsType;                                                                       \
        static constexpr const char* EventName = Reported;                                           \
        static Engine::Observable<Args> Event(const Service& service) { return service.Stream(); }   \
    }

TARN_ADS_TRACKER_TRAITS(InterstitialClicked, IInterstitialService, InterstitialClickedEventArgs,
                        InterstitialClickedAsObservable, E::InterstitialClicked);
// Reports every dismissal. Rewarded videos have no such line, because their dismissals are split
// by show result into RewardedVideoCanceled and RewardedVideoWatched.
TARN_ADS_TRACKER_TRAITS(InterstitialDismissed, IInterstitialService, InterstitialDismissedEventArgs,
                        InterstitialDismissedAsObservable, E::InterstitialDismissed);
TARN_ADS_TRACKER_TRAITS(InterstitialHasRevealed, IInterstitialService, InterstitialHasRevealedEventArgs,
                        InterstitialHasRevealedAsObservable, E::InterstitialHasRevealed);
TARN_ADS_TRACKER_TRAITS(InterstitialLoadFailed, IInterstitialService, InterstitialLoadFailedEventArgs,
                        InterstitialLoadFailedAsObservable, E::InterstitialLoadFailed);
TARN_ADS_TRACKER_TRAITS(InterstitialRevealFailed, IInterstitialService, InterstitialRevealFailedEventArgs,
                        InterstitialRevealFailedAsObservable, E::InterstitialRevealFailed);
TARN_ADS_TRACKER_TRAITS(RewardedVideoClicked, IRewardedVideoService, RewardedVideoClickedEventArgs,
                        RewardedVideoClickedAsObservable, E::RewardedVideoClicked);
TARN_ADS_TRACKER_TRAITS(RewardedVideoHasRevealed, IRewardedVideoService, RewardedVideoHasRevealedEventArgs,
                        RewardedVideoHasRevealedAsObservable, E::RewardedVideoHasRevealed);
TARN_ADS_TRACKER_TRAITS(RewardedVideoLoadFailed, IRewardedVideoService, RewardedVideoLoadFailedEventArgs,
                        RewardedVideoLoadFailedAsObservable, E::RewardedVideoLoadFailed);
TARN_ADS_TRACKER_TRAITS(RewardedVideoRevealFailed, IRewardedVideoService, RewardedVideoRevealFailedEventArgs,
                        RewardedVideoRevealFailedAsObservable, E::RewardedVideoRevealFailed);

// Listens to all start requests and keeps those refused as NotReady. Results such as
// TimeoutNotPassed or InterstitialsDisabled pass neither this filter nor that of
// InterstitialStartSucceeded, so they report nothing.
struct InterstitialNotReady : Base {
    using Service = IInterstitialService;
    using Args = InterstitialStartRequestedEventArgs;
    static constexpr const char* EventName = E::InterstitialNotReady;
    static Engine::Observable<Args> Event(const Service& s) { return s.InterstitialStartRequestedAsObservable(); }
    static bool ShouldReport(const Args& args) { return args.Result() == InterstitialStartResult::NotReady; }
};
// Takes Service, Args and Event from InterstitialNotReady, so both watch the same stream through
// separate subscriptions. EventName and ShouldReport must both be redeclared: without the second,
// the NotReady filter would be inherited and this name reported for refused starts.
struct InterstitialStartSucceeded : InterstitialNotReady {
    static constexpr const char* EventName = E::InterstitialStartSucceeded;
    static bool ShouldReport(const Args& args) { return args.Result() == InterstitialStartResult::Success; }
};
// The same split for rewarded videos: one request stream, with the result deciding which tracker
// reports, if either does.
struct RewardedVideoNotReady : Base {
    using Service = IRewardedVideoService;
    using Args = RewardedVideoStartRequestedEventArgs;
    static constexpr const char* EventName = E::RewardedVideoNotReady;
    static Engine::Observable<Args> Event(const Service& s) { return s.RewardedVideoStartRequestedAsObservable(); }
    static bool ShouldReport(const Args& args) { return args.Result() == RewardedVideoStartResult::NotReady; }
};
struct RewardedVideoStartSucceeded : RewardedVideoNotReady {
    static constexpr const char* EventName = E::RewardedVideoStartSucceeded;
    static bool ShouldReport(const Args& args) { return args.Result() == RewardedVideoStartResult::Success; }
};
// Filters the dismissal stream by show result. A dismissal with ShowResult None matches neither
// this nor RewardedVideoWatched and goes unreported.
struct RewardedVideoCanceled : Base {
    using Service = IRewardedVideoService;
    using Args = RewardedVideoDismissedEventArgs;
    static constexpr const char* EventName = E::RewardedVideoCanceled;
    static Engine::Observable<Args> Event(const Service& s) { return s.RewardedVideoDismissedAsObservable(); }
    static bool ShouldReport(const Args& args) { return args.ShowResult() == RewardedVideoShowResult::Canceled; }
};
// Shares the dismissal stream of its base; one dismissal has one show result, so at most one of
// the two reports it.
struct RewardedVideoWatched : RewardedVideoCanceled {
    static constexpr const char* EventName = E::RewardedVideoWatched;
    static bool ShouldReport(const Args& args) { return args.ShowResult() == RewardedVideoShowResult::Watched; }
};
struct BannerClicked : Base {
    using Service = IBannerService;
    using Args = std::shared_ptr<const BannerClickedEventArgs>;
    // Banner clicks are reported but do not trigger a send of the events buffer.
    static constexpr bool SendsBuffer = false;
    static constexpr const char* EventName = E::BannerClicked;
    static Engine::Observable<Args> Event(const Service& s) { return s.BannerClickedAsObservable(); }
    // This stream carries shared pointers, which are dereferenced unchecked, so an event must
    // never hold null. The reference stays valid for the handler because the subscriber's args
    // keep the pointer alive.
    static const BannerClickedEventArgs& Unwrap(const Args& args) { return *args; }
};

#undef TARN_ADS_TRACKER_TRAITS

} // namespace AdsTrackerTraits

using BannerClickedTracker = AdsStateTracker<AdsTrackerTraits::BannerClicked>;
using InterstitialClickedTracker = AdsStateTracker<AdsTrackerTraits::InterstitialClicked>;
using InterstitialDismissedTracker = AdsStateTracker<AdsTrackerTraits::InterstitialDismissed>;
using InterstitialHasRevealedTracker = AdsStateTracker<AdsTrackerTraits::InterstitialHasRevealed>;
using InterstitialLoadFailedTracker = AdsStateTracker<AdsTrackerTraits::InterstitialLoadFailed>;
using InterstitialNotReadyTracker = AdsStateTracker<AdsTrackerTraits::InterstitialNotReady>;
using InterstitialRevealFailedTracker = AdsStateTracker<AdsTrackerTraits::InterstitialRevealFailed>;
using InterstitialStartSucceededTracker = AdsStateTracker<AdsTrackerTraits::InterstitialStartSucceeded>;
using RewardedVideoCanceledTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoCanceled>;
using RewardedVideoClickedTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoClicked>;
using RewardedVideoHasRevealedTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoHasRevealed>;
using RewardedVideoLoadFailedTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoLoadFailed>;
using RewardedVideoNotReadyTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoNotReady>;
using RewardedVideoRevealFailedTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoRevealFailed>;
using RewardedVideoStartSucceededTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoStartSucceeded>;
using RewardedVideoWatchedTracker = AdsStateTracker<AdsTrackerTraits::RewardedVideoWatched>;

} // namespace Tarnvale::Services::Analytics
