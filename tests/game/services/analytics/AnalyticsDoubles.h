/*
 * Test doubles for the analytics services: two recorders turn the calls they get into text lines
 * in a CallLog, while a scripted connection probe and a scripted advert wrapper give the test
 * control over what arrives and when. Recorders built on the same shared log interleave their
 * lines, so one list shows the order of calls across services. The scripted doubles do nothing by
 * themselves; the test completes a pending probe or raises a subject, and the code under it
 * reacts.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/TaskCompletionSource.h"
#include "engine/rx/Subject.h"
#include "game/services/ads/IRewardedAnalytics.h"
#include "game/services/analytics/AnalyticsJson.h"
#include "game/services/analytics/ConnectionHelper.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/cloud/IFirebaseService.h"
#include "game/services/social/FacebookService.h"

namespace Tarnvale::Testing::AnalyticsDoubles {

/// Every call in one list: "event <name> <json>", "send", "fb <network>", "af <json>", "cloud <name>".
struct CallLog {
    std::vector<std::string> Calls;
    // Holds one entry per "cloud" line, in the same order, because that line carries the event
    // name without its parameters.
    std::vector<Services::Cloud::FirebaseEventParameters> CloudParameters;
};

class RecordingAnalytics final : public Services::Analytics::IAnalyticsService {
public:
    explicit RecordingAnalytics(std::shared_ptr<CallLog> log) : _log(std::move(log)) {}
    void ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) override {
        // A null message is written as the word null, so "event <name> null" can be told from an
        // event whose message was encoded.
        _log->Calls.push_back("event " + key + " " + (message ? Services::Analytics::AnalyticsJson::Encode(message) : "null"));
    }
    void SendEventsBuffer() override { _log->Calls.push_back("send"); }

private:
    std::shared_ptr<CallLog> _log;
};

// One object plays three services, so a single instance can be passed for each; the two
// SendAdRevenue overloads are told apart by their argument type.
class RecordingBridges final : public Services::Social::IFacebookService,
                               public Services::Attribution::IAppsflyerService,
                               public Services::Cloud::IFirebaseService {
public:
    explicit RecordingBridges(std::shared_ptr<CallLog> log) : _log(std::move(log)) {}
    // Both Init overloads leave no line, so expected call lists hold reports and no setup.
    void Init() override {}
    void Init(const std::string&) override {}
    void SendAdRevenue(const Engine::AdMediationAdInfo& info) override { _log->Calls.push_back("fb " + info.NetworkName); }
    void SendAdRevenue(const Services::Attribution::AdReveneInfo& info) override {
        // The json object keeps its keys sorted, so the dumped line starts with AdType and ends
        // with Revenue, whatever the order written here.
        _log->Calls.push_back("af " + nlohmann::json{{"AdUnitId", info.AdUnitId},
                                                     {"AdType", info.AdType},
                                                     {"Placement", info.Placement},
                                                     {"Currency", info.Currency},
                                                     {"Revenue", info.Revenue},
                                                     {"NetworkName", info.NetworkName}}
                                               .dump());
    }
    void SendEvent(const std::string& name, const Services::Cloud::FirebaseEventParameters* parameters) override {
        _log->Calls.push_back("cloud " + name);
        // A null pointer is stored as an empty set rather than skipped; otherwise later entries
        // would no longer line up with their "cloud" lines.
        _log->CloudParameters.push_back(parameters ? *parameters : Services::Cloud::FirebaseEventParameters{});
    }
    Engine::Task<> WaitForReadyAsync(Engine::CancellationToken) override { co_return; }

private:
    std::shared_ptr<CallLog> _log;
};

/// Probes that end when the test says, in any order.
class ScriptedConnection final : public Services::Analytics::IConnectionHelper {
public:
    Engine::Task<bool> IsConnectedAsync() override {
        // Each call gets its own source at the back of the deque. Growing a deque at its end
        // leaves existing elements in place, so pending[1] can be completed before pending[0].
        pending.emplace_back();
        return pending.back().Task();
    }
    std::deque<Engine::TaskCompletionSource<bool>> pending;
};

/// An advert wrapper whose streams the test raises.
class ScriptedWrapper final : public Services::Ads::IRewardedAnalytics {
public:
    ScriptedWrapper(std::string type, std::string unit) : _type(std::move(type)), _unit(std::move(unit)) {}
    const std::string& AD_UNIT_ID() const override { return _unit; }
    const std::string& Type() const override { return _type; }
    // This and the streams below are views of the public subjects: Before.OnNext in a test reaches
    // whoever subscribed here.
    Engine::Observable<Engine::Unit> BeforeAdsStarted() override { return Before.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> AdDisplayedEvent() override { return Displayed.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> Loaded() override { return LoadedSubject.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> Finished() override { return FinishedSubject.AsObservable(); }
    Engine::Observable<Services::Ads::AdErrorEvent> OnRewardedAdLoadFailed() override { return LoadFailed.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> OnRewardAdHidden() override { return Hidden.AsObservable(); }
    Engine::Observable<Services::Ads::AdDisplayFailedEvent> FailedToDisplayEvent() override {
        return DisplayFailed.AsObservable();
    }

    Engine::Subject<Engine::Unit> Before;
    // LoadedSubject and FinishedSubject carry the longer names because Loaded and Finished are
    // already methods of this class.
    Engine::Subject<Services::Ads::AdInfoEvent> Displayed, LoadedSubject, FinishedSubject, Hidden;
    Engine::Subject<Services::Ads::AdErrorEvent> LoadFailed;
    Engine::Subject<Services::Ads::AdDisplayFailedEvent> DisplayFailed;

private:
    std::string _type;
    std::string _unit;
};

} // namespace Tarnvale::Testing::AnalyticsDoubles
