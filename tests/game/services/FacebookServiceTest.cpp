/*
 * Tests how ad revenue is passed to the social SDK, as one event per ad and as one purchase for
 * every fifteen ads. The service buffers revenue in shared persistence, so the fixture builds
 * storage, SDK double and service together and can rebuild them over the same folder. Calls are
 * checked by reading back the log that the SDK doubles write. The buffer is saved only when a test
 * asks for it through Restart().
 */
#include <algorithm>
#include <fstream>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/SocialStandIn.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ServicesRegistration.h"
#include "game/services/installers/ServicesInstallers.h"
#include "game/services/social/FacebookService.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

/// The shipped build setting FacebookPersistenceId.
constexpr const char* kFacebookId = "8d3f5a2e-61c4-4b7e-9f0a-2c6e1d4b7a93";

using namespace Services::Social;
using Persistence::PersistenceType;

/// The social bridge over a shared storage in a temporary folder; Restart() is a new run.
class Facebook : public ::testing::Test {
protected:
    Facebook() { Restart(); }
    // Releases the service before the persistence it uses, then runs one more frame while the loop
    // still exists.
    ~Facebook() override {
        service.reset();
        persistence.reset();
        loop.Step();
    }

    // Also serves as the constructor's set-up, where there is no previous run to save. Later calls
    // must save before the new storage reads the same folder, or the buffer would be lost.
    void Restart() {
        if (persistence)
            persistence->Save();
        // Built once by an immediately invoked lambda and shared as const by every test in the
        // process.
        static const auto registry = [] {
            auto r = std::make_shared<Persistence::PersistentComponentRegistry>();
            Services::RegisterServicesPersistentComponents(*r);
            return std::shared_ptr<const Persistence::PersistentComponentRegistry>(r);
        }();
        std::vector<Persistence::PersistenceDataInfo> infos;
        for (PersistenceType type : Persistence::kAllPersistenceTypes)
            infos.push_back({type, false}); // manual: the pause save writes everything
        auto layout = std::make_shared<Persistence::PersistenceData>(
            "save", "json", Persistence::PersistentComponentRegistry::kGameNamespace, infos);
        auto storage = std::make_shared<Persistence::LocalPersistenceStorageService>(
            layout, temp.Path(), Persistence::PersistentObjectJsonConverter::Modules{registry});
        storage->SetFileNamePostfix("_shared");
        storage->Init();
        persistence = std::make_shared<Persistence::SharedPersistenceService>(storage);
        // The new SDK writes to the same log, so calls made before and after a restart are seen
        // together.
        sdk = std::make_shared<Engine::SocialStandIn>(log, Borrow(loop.Loop()));
        // The fixed persistence id lets the new service find the buffer its predecessor stored;
        // another id would start an empty one.
        service = std::make_shared<FacebookService>(
            persistence, sdk,
            FacebookArgs{Persistence::PersistenceId::CreateWithGuidString(kFacebookId,
                                                                           PersistenceType::Default)});
        // Initialisation needs a frame to finish, and revenue sent before that would not be
        // reported.
        service->Init();
        loop.Step();
    }

    Engine::AdMediationAdInfo Ad(double revenue) { return {"unit", "REWARDED", "NetA", "shop", revenue, ""}; }

    // Returns the arguments of every call with this name, oldest first, across all runs of the
    // test.
    std::vector<nlohmann::json> Calls(const std::string& name) {
        // The file is read through a separate stream, so records still held in the logger must be
        // written out first.
        log->Flush();
        std::vector<nlohmann::json> calls;
        std::ifstream in(temp / "social.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto json = nlohmann::json::parse(line);
            if (json["call"] == name)
                calls.push_back(json["args"]);
        }
        return calls;
    }

    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Engine::SdkCallLog> log = std::make_shared<Engine::SdkCallLog>(temp / "social.jsonl");
    std::shared_ptr<Persistence::SharedPersistenceService> persistence;
    std::shared_ptr<Engine::SocialStandIn> sdk;
    std::shared_ptr<FacebookService> service;
};

// 0.004 is below a cent, so the event carries 0.01. A single revenue does not trigger a purchase.
TEST_F(Facebook, ATinyRevenueIsReportedAsOneCentButBufferedRaw) {
    ASSERT_TRUE(sdk->IsAppActivated());
    service->SendAdRevenue(Ad(0.004));
    auto events = Calls("LogAppEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "ad_revenue_max");
    EXPECT_FLOAT_EQ(events[0]["value_to_sum"].get<float>(), 0.01f);
    EXPECT_EQ(events[0]["parameters"]["fb_num_items"], 1);
    EXPECT_EQ(events[0]["parameters"]["fb_content_type"], "REWARDED");
    EXPECT_EQ(events[0]["parameters"]["fb_content_id"], "NetA");
    EXPECT_TRUE(Calls("LogPurchase").empty());
}

TEST_F(Facebook, TheFifteenthRevenueSendsOnePurchaseOfTheSumAndEmptiesTheBuffer) {
    for (int i = 0; i < 15; ++i)
        service->SendAdRevenue(Ad(0.1));
    auto purchases = Calls("LogPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    // Fifteen times 0.1 is 1.5, compared with a tolerance because 0.1 has no exact binary form.
    EXPECT_NEAR(purchases[0]["amount"].get<double>(), 1.5, 1e-5);
    EXPECT_EQ(purchases[0]["parameters"]["fb_num_items"], 15);
    EXPECT_EQ(purchases[0]["parameters"]["fb_content_type"], "ad_revenue");
    // The sixteenth revenue starts a new buffer; had the old one been kept, another purchase could
    // follow at once.
    service->SendAdRevenue(Ad(0.1));
    EXPECT_EQ(Calls("LogPurchase").size(), 1u);
}

// Fourteen revenues before the restart and one after it reach the limit only if the count was
// saved and loaded.
TEST_F(Facebook, TheBufferSurvivesARestart) {
    for (int i = 0; i < 14; ++i)
        service->SendAdRevenue(Ad(0.2));
    Restart();
    EXPECT_TRUE(Calls("LogPurchase").empty());
    service->SendAdRevenue(Ad(0.2));
    auto purchases = Calls("LogPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["parameters"]["fb_num_items"], 15);
}

TEST_F(Facebook, NothingIsReportedOrBufferedWhileTheSdkIsNotInitialised) {
    // Shares the fixture's log, which stays free of revenue calls because the working service
    // sends none here.
    auto failing = std::make_shared<Engine::SocialStandIn>(log, Borrow(loop.Loop()));
    failing->SetInitializeFails(true);
    FacebookService offline(persistence, failing,
                            FacebookArgs{Persistence::PersistenceId::CreateWithGuidString(
                                kFacebookId, PersistenceType::Default)});
    // Capturing starts before Init() so that the error logged during initialisation is not missed.
    LogCapture capture;
    offline.Init();
    loop.Step();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "not initialized"));
    // Fifteen would be enough for a purchase, so both empty lists show that nothing was reported
    // on either path.
    for (int i = 0; i < 15; ++i)
        offline.SendAdRevenue(Ad(1));
    EXPECT_TRUE(Calls("LogAppEvent").empty());
    EXPECT_TRUE(Calls("LogPurchase").empty());
}

} // namespace
} // namespace Tarnvale::Testing
