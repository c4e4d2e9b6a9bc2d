/*
 * Checks when the rate-us prompt opens and what each answer to it leaves behind, by running
 * RateUsService frame by frame against recorders for the screen and the store page. A level load
 * cancels the previous run and starts a new service over the same storage, so what survives
 * between loads is the saved state. The tests play a span of time, give an answer such as Later,
 * RequestReview or WasShown, load again and count the prompts. The last test checks that rewards
 * missing from the catalogue are logged without holding back the prompt.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStorePage.h"
#include "engine/platform/RecordingStorePage.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/services/ads/InterstitialConfig.h"
#include "game/services/ratings/RateUsService.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Ratings;

// The fields are public and the config is handed out by reference, so a test can change the waits,
// rewards or session count between two level loads.
class RateUsSessions final : public Services::Ads::IInterstitialRateUs {
public:
    const Services::Ads::InterstitialConfig& RateUsConfig() const override { return config; }
    int Sessions() const override { return sessions; }
    Services::Ads::InterstitialConfig config;
    int sessions = 1;
};

class RateUsScreens final : public IRateUsScreenOpener {
public:
    void ShowRateUs(IRateUsService&) override { ++opened; }
    int opened = 0;
};

/// Refuses what is not https, as the desktop and stand-in pages do.
class RateUsHttpsOnlyPage final : public Engine::IStorePage {
public:
    bool Open(const std::string& url) override {
        if (url.rfind("https://", 0) != 0)
            return false;
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

/// The prompt over a shared storage in a temporary folder, a stepped loop of 0.1 s frames and a
/// UTC clock the test moves with the frames.
class RateUs : public ::testing::Test {
protected:
    RateUs() {
        shared = TempSharedStorage(temp.Path());
        sessions->config.FirstTimeRateUs = 300;
        sessions->config.SecondTimeRateUs = 600;
        sessions->config.ShowRateUsOnSession = 3;
    }
    // The order matters: the run is cancelled and given two steps to end while its service and
    // storage still exist, and the loop takes its last steps after both are released.
    ~RateUs() override {
        cancel.Cancel();
        loop.Step(2);
        service.reset();
        shared.reset();
        loop.Step(3);
    }
    // A cancelled source stays cancelled, so each load needs a new one. The old run gets two steps
    // to notice the cancel before its service is replaced, otherwise two runs could wait for the
    // prompt at once.
    void NewLevelLoad() {
        cancel.Cancel();
        loop.Step(2);
        cancel = Engine::CancellationTokenSource();
        service = std::make_shared<RateUsService>(
            shared, RateUsArgs{id}, screens, sessions, page, clock, Borrow(loop.Loop()),
            StorePageAddress{"tarnstore://details?id=", "https://store.tarnvale.test/store/apps/details?id=", "com.tarnvale.game"});
        // The run is not awaited. It moves on as Play steps the loop.
        service->Run(cancel.Token()).Forget();
    }
    /// Plays `seconds` of frames, the clock moving with them.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 299.5 s gives 2995 frames, and a product that
        // falls just under a whole number does not lose one. The clock moves before the step, so
        // the frame already sees the new time.
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame) {
            clock->Advance(std::chrono::milliseconds(100));
            loop.Step();
        }
    }
    // Returns the live component of the shared storage, not a copy, so a test can also write to
    // it.
    Persistence::RateUsPersistentComponent& State() {
        return *Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::RateUsPersistentComponent>(*shared, id);
    }

    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    Persistence::PersistenceId id =
        Persistence::PersistenceId::CreateWithGuidString("f6b1d8e27c4a4b9d9e3a5c0f8d2b7a61", Persistence::PersistenceType::Default);
    std::shared_ptr<RateUsSessions> sessions = std::make_shared<RateUsSessions>();
    std::shared_ptr<RateUsScreens> screens = std::make_shared<RateUsScreens>();
    std::shared_ptr<RateUsHttpsOnlyPage> page = std::make_shared<RateUsHttpsOnlyPage>();
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    Engine::CancellationTokenSource cancel;
    std::shared_ptr<RateUsService> service;
};

TEST_F(RateUs, ANewPlayerSeesThePromptAfterTheFirstTimeAndALevelLoadRestartsTheWait) {
    NewLevelLoad();
    Play(299);
    EXPECT_EQ(screens->opened, 0);
    NewLevelLoad(); // the wait begins again
    // By now 598.5 s have been played in all but only 299.5 s since the second load, so a wait
    // carried over from the first would have opened the prompt.
    Play(299.5);
    EXPECT_EQ(screens->opened, 0);
    Play(1.5);
    EXPECT_EQ(screens->opened, 1) << "between 300 and 301 s after the level runs";
    EXPECT_TRUE(State().FirstShown);
    Play(700);
    EXPECT_EQ(screens->opened, 1) << "once per level load";
}

TEST_F(RateUs, LaterPutsThePromptOffForTheSessionsThenTheSecondTimeApplies) {
    sessions->config.ShowRateUsOnSession = 2;
    NewLevelLoad();
    Play(301);
    ASSERT_EQ(screens->opened, 1);
    service->Later();
    // The next sessions, counted as the ad-mediation start counts them.
    for (int session = 1; session <= 2; ++session) {
        ++sessions->sessions;
        ++State().SkipRateUsSessions;
        // The second pass only raises the counts and leaves, so that the load after the loop is
        // the one whose wait is measured.
        if (session == 2)
            break;
        NewLevelLoad();
        Play(700);
        EXPECT_EQ(screens->opened, 1) << "no prompt in the session after the later";
    }
    NewLevelLoad();
    Play(599);
    EXPECT_EQ(screens->opened, 1);
    // The total is now 601 s, just past the 600 s that replace the first wait of 300 s once the
    // prompt has been shown.
    Play(2);
    EXPECT_EQ(screens->opened, 2) << "after SecondTimeRateUs";
}

TEST_F(RateUs, TheTopStarOpensTheWebPageWhenTheDeepLinkIsRefusedAndEndsThePrompt) {
    NewLevelLoad();
    // The page refuses the deep link, so the service falls back to the web address with the app id
    // appended. The answer is saved, and the 1000 s after the next load pass both waits without a
    // prompt.
    service->RequestReview({});
    EXPECT_EQ(page->opened, (std::vector<std::string>{"https://store.tarnvale.test/store/apps/details?id=com.tarnvale.game"}));
    EXPECT_TRUE(State().HasShowed);
    NewLevelLoad();
    Play(1000);
    EXPECT_EQ(screens->opened, 0) << "never again";
}

TEST_F(RateUs, AnOpenedDeepLinkIsTheOnlyPageOpened) {
    auto recording = std::make_shared<Engine::RecordingStorePage>();
    // No run is started here, as RequestReview works without one. The recording page accepts the
    // first address, so the web page must not follow.
    RateUsService accepting(shared, RateUsArgs{id}, screens, sessions, recording, clock, Borrow(loop.Loop()),
                            StorePageAddress{"tarnstore://details?id=", "https://web/?id=", "app"});
    accepting.RequestReview({});
    EXPECT_EQ(recording->Opened(), (std::vector<std::string>{"tarnstore://details?id=app"}));
}

TEST_F(RateUs, ALowerStarEndsThePromptAndTestShowOpensWhateverTheState) {
    NewLevelLoad();
    // A lower star ends the prompt for good like the top star, but opens no store page.
    service->WasShown();
    EXPECT_TRUE(State().HasShowed);
    EXPECT_EQ(State().SkipRateUsSessions, 0);
    EXPECT_TRUE(page->opened.empty());
    NewLevelLoad();
    Play(1000);
    EXPECT_EQ(screens->opened, 0);
    // TestShow skips the saved state and the waits, so it opens the screen even after the prompt
    // has ended.
    service->TestShow();
    EXPECT_EQ(screens->opened, 1);
}

TEST_F(RateUs, ARewardTheCatalogueLacksIsLoggedAtEachRunNamingTheRecordAndThePromptStillComes) {
    using Consumables::ConsumableData;
    auto catalogue = std::make_shared<Consumables::ConsumablesData>(std::vector<ConsumableData>{
        ConsumableData("Crystals", Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::FromName("Crystals")), 0,
                       Consumables::ConsumableType::Hard)});
    struct Case {
        const char* name;
        std::vector<std::string> rewards;
        // The expected text carries the reward's zero-based place in the config: in "unknown",
        // 'Gems' is second and so is named as RateUsRewards[1].
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"shipped", {"Crystals"}, {}},
        {"unknown", {"Crystals", "Gems"}, {"[RateUs] InterstitialConfig: RateUsRewards[1] names 'Gems', which the level's catalogue lacks"}},
        {"unnamed", {""}, {"[RateUs] InterstitialConfig: RateUsRewards[0] names '', which the level's catalogue lacks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions->config.RateUsRewards.clear();
        for (const auto& name : c.rewards)
            sessions->config.RateUsRewards.push_back({name, 10});
        LogCapture log;
        // These are the steps of NewLevelLoad written out, because the catalogue has to be set
        // between making the service and running it.
        cancel.Cancel();
        loop.Step(2);
        cancel = Engine::CancellationTokenSource();
        service = std::make_shared<RateUsService>(shared, RateUsArgs{id}, screens, sessions, page, clock, Borrow(loop.Loop()),
                                                  StorePageAddress{});
        service->SetCatalogue(catalogue);
        // The log is read straight after this call without stepping the loop, so the rewards must
        // be checked before the run first waits.
        service->Run(cancel.Token()).Forget();
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == Engine::LogLevel::Error)
                errors.push_back(line.text);
        EXPECT_EQ(errors, c.logged);
        // The errors have been collected by now, so lines logged by this direct call do not count
        // towards them.
        EXPECT_EQ(RateUsService::ReportUnknownRewards(sessions->config, *catalogue), static_cast<int>(c.logged.size()));
    }
    // The run of the last case is still going with its unnamed reward. 301 s take it past the
    // first wait, and the count is compared with the one before because the screen recorder is
    // shared by the cases.
    const int opened = screens->opened;
    Play(301);
    EXPECT_EQ(screens->opened, opened + 1) << "a bad reward stops nothing";
}

} // namespace
} // namespace Tarnvale::Testing
