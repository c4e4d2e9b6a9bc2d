#include "engine/core/InvalidCastException.h"
#include "engine/sdk/CloudIdToken.h"
#include "tests/game/services/RewardCodesFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using namespace std::chrono_literals;

class TokenProviderTest : public RewardCodesFixture {
protected:
    /// Starts the bridge and lets the token service sign in and fetch its first token.
    std::shared_ptr<RewardCodes::FirebaseRewardCodeAuthTokenService> Started() {
        // Leaves the sign-in and fetch counters at one each, so the first fetch a test causes
        // after this is number two.
        auto service = TokenService();
        firebase->Init();
        Await(service->GetBearerTokenAsync({}));
        return service;
    }
    // Drives the task to its end and turns its failure into text. A task that succeeds gives an
    // empty string, so a match with a non-empty message also proves that the task failed.
    std::string MessageOf(Engine::Task<std::string>& task) {
        EXPECT_TRUE(Finish(task));
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TokenProviderTest, ARequestBeforeTheSdkIsReadyWaitsAndNeedsNoSecondFetch) {
    auto service = TokenService();
    auto early = service->GetBearerTokenAsync({});
    loop.Step(5);
    EXPECT_FALSE(early.IsCompleted());
    firebase->Init();
    const std::string token = Await(std::move(early));
    EXPECT_TRUE(Engine::CloudIdToken::Verify(token, kSecret, static_cast<std::int64_t>(clock->UnixSeconds())));
    EXPECT_EQ(platform->SignInCount(), 1);
    // The fetch made at start also answers the waiting request; a count of two would mean that the
    // waiter fetched for itself.
    EXPECT_EQ(platform->TokenFetchCount(), 1);
}

TEST_F(TokenProviderTest, AUserAlreadySignedInIsNotSignedInAgain) {
    Started();
    // A second platform over the same state file acts as a relaunch and finds the user that
    // Started signed in. Its counters are its own, so zero sign-ins below speaks for this instance
    // alone. The bridge is rebuilt too, since the fixture's one is tied to the first platform.
    auto platformAgain = std::make_shared<Engine::CloudPlatformStandIn>(logs.Open("cloud"), loopPtr, clock,
                                                                        temp / "sdk" / "cloud_auth_state.json", kSecret);
    auto bridge = std::make_shared<Cloud::FirebaseService>(platformAgain, prefs, application, loopPtr);
    auto service = std::make_shared<RewardCodes::FirebaseRewardCodeAuthTokenService>(bridge, platformAgain, clock);
    bridge->Init();
    Await(service->GetBearerTokenAsync({}));
    EXPECT_EQ(platformAgain->SignInCount(), 0);
    EXPECT_EQ(platformAgain->CurrentUserId(), platform->CurrentUserId());
}

TEST_F(TokenProviderTest, TwoRequestsAfterExpiryMakeOneFetchAndTheBackendAcceptsBoth) {
    auto service = Started();
    clock->Advance(51min);
    // Three frames of delay keep the first fetch in flight when the second request comes, so the
    // two really overlap.
    platform->SetDelayFrames(3);
    auto first = service->GetBearerTokenAsync({});
    auto second = service->GetBearerTokenAsync({});
    const std::string a = Await(std::move(first));
    const std::string b = Await(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(platform->TokenFetchCount(), 2);

    // Ages the token once more, so both redeem calls need a new one together and must share a
    // single fetch, the third. The backend was built with the platform's secret and clock, which
    // is why it can accept the result.
    clock->Advance(51min);
    auto client = Client(service);
    auto welcome = client->RedeemRewardCodeAsync("welcome", {});
    auto nested = client->RedeemRewardCodeAsync("nested", {});
    EXPECT_EQ(Await(std::move(welcome)).Payload->at("amount"), 50);
    EXPECT_EQ(Await(std::move(nested)).Payload->at("reward").at("amount"), 300);
    EXPECT_EQ(platform->TokenFetchCount(), 3);
}

TEST_F(TokenProviderTest, ATokenIsFetchedAgainAtExactlyFiftyMinutes) {
    auto service = Started();
    // One nanosecond short of the limit the cached token still serves. The next advance brings its
    // age to exactly 50 minutes, where it is already stale, so a check for "older than 50 minutes"
    // would fail the second half.
    clock->Advance(50min - 1ns);
    Await(service->GetBearerTokenAsync({}));
    EXPECT_EQ(platform->TokenFetchCount(), 1);
    clock->Advance(1ns);
    Await(service->GetBearerTokenAsync({}));
    EXPECT_EQ(platform->TokenFetchCount(), 2);
}

struct StartFailureRow {
    std::string name;
    std::function<void(Engine::CloudPlatformStandIn&)> arrange;
    std::string failure;
    std::string logged; ///< empty: nothing is logged
};

class TokenStartFailureTest : public TokenProviderTest, public testing::WithParamInterface<StartFailureRow> {};

TEST_P(TokenStartFailureTest, FailsEveryRequestWithTheSameFailureAndLogsItOnce) {
    const auto& row = GetParam();
    row.arrange(*platform);
    LogCapture log;
    auto service = TokenService();
    firebase->Init();
    // Requests made one after another show that the failed start is remembered and its message
    // handed out again.
    for (int i = 0; i < 3; ++i) {
        auto task = service->GetBearerTokenAsync({});
        EXPECT_EQ(MessageOf(task), row.failure);
    }
    // At most one rather than exactly one, so the bound also covers a start that breaks off before
    // the sign-in.
    EXPECT_LE(platform->SignInCount(), 1) << "sign-in is not tried again";
    int lines = 0;
    // Counts the lines about the token service. When the dependency check fails, the bridge logs
    // "Could not resolve all Firebase dependencies" by itself; that line lacks "Firebase auth" and
    // is left out, while the service's line has it in its prefix and counts once.
    for (const auto& line : log.Lines())
        if (line.text.find("Firebase auth") != std::string::npos)
            ++lines;
    if (row.logged.empty()) {
        EXPECT_EQ(lines, 0);
    } else {
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, row.logged + row.failure));
    }
}

// The last argument names each case after its row, so row names must be unique and, as GoogleTest
// demands, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, TokenStartFailureTest,
    testing::Values(
        StartFailureRow{"sign_in_fails", [](Engine::CloudPlatformStandIn& p) { p.SetSignInFailure("no network"); },
                        "no network", "Failed to initialize Firebase auth: "},
        StartFailureRow{"first_fetch_fails", [](Engine::CloudPlatformStandIn& p) { p.SetTokenFailure("quota"); },
                        "quota", "Failed to initialize Firebase auth: "},
        StartFailureRow{"dependency_check_fails",
                        [](Engine::CloudPlatformStandIn& p) {
                            p.SetDependencyStatus(Engine::CloudDependencyStatus::UnavailableMissing);
                        },
                        "Could not resolve all Firebase dependencies: UnavailableMissing",
                        "Failed to prepare Firebase auth token provider: "},
        StartFailureRow{"no_auth_instance", [](Engine::CloudPlatformStandIn& p) { p.SetAuthAvailable(false); },
                        "FirebaseAuth is not available", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(TokenProviderTest, ASignOutAfterStartFailsWithoutTakingTheSlot) {
    auto service = Started();
    // The token from Started is still fresh here, yet the request below fails: a missing user
    // matters even when a cached token could serve.
    platform->SignOut();
    auto task = service->GetBearerTokenAsync({});
    EXPECT_EQ(MessageOf(task), "Firebase auth user is not available");
    Await(platform->SignInAnonymouslyAsync());
    // Makes the cached token stale, so the next request has to take the slot and fetch instead of
    // answering from the cache.
    clock->Advance(51min);
    EXPECT_FALSE(Await(service->GetBearerTokenAsync({})).empty()) << "the slot is free";
}

TEST_F(TokenProviderTest, ALaterFailedFetchFailsThatRequestAndFreesTheSlot) {
    auto service = Started();
    clock->Advance(51min);
    platform->SetTokenFailure("quota");
    auto failed = service->GetBearerTokenAsync({});
    EXPECT_EQ(MessageOf(failed), "quota");
    platform->SetTokenFailure(std::nullopt);
    const std::string fresh = Await(service->GetBearerTokenAsync({}));
    // A failed attempt is counted as well: one fetch at the start, one that failed and one retry.
    EXPECT_EQ(platform->TokenFetchCount(), 3) << "the old token kept its old expiry, so it is fetched again";
    EXPECT_TRUE(Engine::CloudIdToken::Verify(fresh, kSecret, static_cast<std::int64_t>(clock->UnixSeconds())));
}

TEST_F(TokenProviderTest, AWaiterCancelledBehindAFetchEndsWhileTheOtherCompletes) {
    auto service = Started();
    clock->Advance(51min);
    // Five frames of delay leave the fetch in flight over the two steps below, so the cancel
    // reaches a request that is still waiting behind it.
    platform->SetDelayFrames(5);
    auto fetching = service->GetBearerTokenAsync({});
    Engine::CancellationTokenSource source;
    auto waiting = service->GetBearerTokenAsync(source.Token());
    loop.Step();
    source.Cancel();
    loop.Step();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Status(), Engine::TaskStatus::Canceled);
    EXPECT_FALSE(Await(std::move(fetching)).empty());
    // Two frames are fewer than the delay of five, so this request can finish in time only with
    // the cached token. The final count of two is the start's fetch and the shared one.
    auto after = service->GetBearerTokenAsync({});
    loop.Step(2);
    EXPECT_TRUE(after.IsCompleted()) << "the slot is free and the token fresh";
    EXPECT_EQ(platform->TokenFetchCount(), 2);
}

TEST_F(TokenProviderTest, ASecondDisposeDoesNothing) {
    auto service = Started();
    service->Dispose();
    EXPECT_NO_THROW(service->Dispose());
    // After disposal the call still returns a task; the exception is held in it and comes out of
    // GetResult.
    auto task = service->GetBearerTokenAsync({});
    EXPECT_TRUE(Finish(task));
    EXPECT_THROW(task.GetResult(), Engine::ObjectDisposedException);
}

class FirebaseBridgeTest : public RewardCodesFixture {};

// `parameters` without a value becomes a null pointer in the call, which is not the same as a
// pointer to an empty list; both must log an empty object.
struct EventRow {
    std::string name;
    std::optional<Cloud::FirebaseEventParameters> parameters;
    std::string logged;
};

class FirebaseSendEventTest : public FirebaseBridgeTest, public testing::WithParamInterface<EventRow> {};

TEST_P(FirebaseSendEventTest, ConvertsEachValue) {
    const auto& row = GetParam();
    // Sent without Init, so an event must be recorded without waiting for the dependency check.
    firebase->SendEvent("ad_impression", row.parameters ? &*row.parameters : nullptr);
    ASSERT_EQ(platform->Events().size(), 1u);
    EXPECT_EQ(platform->Events()[0].first, "ad_impression");
    EXPECT_EQ(platform->Events()[0].second, row.logged);
}

// The numbers show their type in the logged text: 1 << 40 is 1099511627776, too large for 32 bits,
// and 5.0 keeps its decimal point where an integer would read 5. The last row has "b" before "a",
// so sorting by key would fail it.
INSTANTIATE_TEST_SUITE_P(
    Values, FirebaseSendEventTest,
    testing::Values(EventRow{"none", std::nullopt, "{}"}, EventRow{"empty", Cloud::FirebaseEventParameters{}, "{}"},
                    EventRow{"int_becomes_64_bit", Cloud::FirebaseEventParameters{{"n", std::int32_t{5}}}, R"({"n":5})"},
                    EventRow{"long", Cloud::FirebaseEventParameters{{"n", std::int64_t{1} << 40}}, R"({"n":1099511627776})"},
                    EventRow{"float_becomes_double", Cloud::FirebaseEventParameters{{"v", 1.5f}}, R"({"v":1.5})"},
                    EventRow{"double", Cloud::FirebaseEventParameters{{"v", 5.0}}, R"({"v":5.0})"},
                    EventRow{"null_is_a_text_without_value", Cloud::FirebaseEventParameters{{"t", nullptr}}, R"({"t":null})"},
                    EventRow{"in_order", Cloud::FirebaseEventParameters{{"b", std::string("x")}, {"a", 2}},
                             R"({"b":"x","a":2})"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FirebaseBridgeTest, AnUnsupportedValueLogsNothing) {
    // The good value comes first, so a bridge that logged what it had converted before meeting the
    // bool would be caught.
    const Cloud::FirebaseEventParameters parameters{{"ok", 1}, {"flag", true}};
    EXPECT_THROW(firebase->SendEvent("e", &parameters), Engine::InvalidCastException);
    EXPECT_TRUE(platform->Events().empty());
}

TEST_F(FirebaseBridgeTest, WaitForReadyWaitsForInitAndThenCompletesAtOnce) {
    auto early = firebase->WaitForReadyAsync({});
    loop.Step(3);
    EXPECT_FALSE(early.IsCompleted());
    firebase->Init();
    EXPECT_TRUE(Finish(early));
    EXPECT_NO_THROW(early.GetResult());
    // The loop is not stepped between this call and the check: once the bridge is ready, a wait
    // must come back already completed.
    auto late = firebase->WaitForReadyAsync({});
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_TRUE(platform->CollectionEnabled());
    EXPECT_EQ(platform->SessionTimeoutSeconds(), 1800.0);
    EXPECT_TRUE(platform->ReportsUncaughtExceptionsAsFatal());
}

TEST_F(FirebaseBridgeTest, AFailedCheckIsLoggedAndFailsEveryWait) {
    platform->SetDependencyStatus(Engine::CloudDependencyStatus::UnavailableUpdating);
    LogCapture log;
    firebase->Init();
    auto wait = firebase->WaitForReadyAsync({});
    ASSERT_TRUE(Finish(wait));
    EXPECT_THROW(wait.GetResult(), Engine::InvalidOperationException);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableUpdating"));
    // Collection is switched on by a successful start, so a failed check has to stop Init before
    // that point.
    EXPECT_FALSE(platform->CollectionEnabled());
}

TEST_F(FirebaseBridgeTest, OnlyADebugBuildSetsTheDebugKeysAndSendsTheTestEvent) {
    // Release has to go first: both passes share one prefs store and one platform, so keys written
    // by a debug pass would still be there for a release pass after it.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "release");
        application->SetIsDebugBuild(debug);
        auto bridge = std::make_shared<Cloud::FirebaseService>(platform, prefs, application, loopPtr);
        // The platform keeps the events of earlier passes, so each pass measures the growth and
        // not the total.
        const auto before = platform->Events().size();
        bridge->Init();
        Await(bridge->WaitForReadyAsync({}));
        for (const auto& key : platform->DebugModePreferenceKeys())
            EXPECT_EQ(prefs->HasKey(key), debug) << key;
        EXPECT_EQ(platform->Events().size() - before, debug ? 1u : 0u);
        if (debug) {
            EXPECT_EQ(platform->Events().back().first, "debug_test_event");
        }
    }
    for (const auto& key : platform->DebugModePreferenceKeys())
        EXPECT_EQ(prefs->GetString(key), "true");
}

} // namespace
} // namespace Tarnvale::Testing
