/*
 * Tests the two jobs of OskelService: running the consent flow at start-up and fetching a user id
 * that is then cached. In the consent flow an answer goes from the prompt through the consent
 * manager to the ad mediation flag, with a time-out for a user who never replies. The user id
 * comes from the identity double and is kept in PlayerPrefs. Build() must run first, because it
 * creates the service with a scripted answer. Final checks cover parsing of the time-out setting.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/ConsentManagerStandIn.h"
#include "engine/sdk/IdentityStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/sdk/SettingConsentPrompt.h"
#include "game/services/consent/OskelService.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Services::Consent::OskelService;
using Answer = Engine::SettingConsentPrompt::Answer;

class Oskel : public ::testing::Test {
protected:
    // Creates the doubles in the order they depend on each other, with the service last. Until it
    // runs, the four pointers it fills are null.
    void Build(Answer answer) {
        prompt = std::make_shared<Engine::SettingConsentPrompt>(answer, Borrow(loop.Loop()));
        consent = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                  temp / "sdk" / "consent_state.json");
        identity = std::make_shared<Engine::IdentityStandIn>(logs.Open("identity"), Borrow(loop.Loop()),
                                                             temp / "sdk" / "identity_state.json");
        // The time-out of 30 seconds equals 300 frames at a tenth of a second each, which the step
        // counts below rely on.
        service = std::make_shared<OskelService>(consent, identity, privacy, prefs, Borrow(loop.Loop()), 30.0);
    }
    // Requests the id and drives the loop until the request ends. The 2000 rounds with a sleep
    // leave at least two real seconds for the background work.
    std::pair<bool, std::string> UserId() {
        auto task = service->GetUserId();
        // The stand-in works on the thread pool: frames alone do not finish it.
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.GetResult();
    }

    TempDir temp;
    LoopStepper loop;
    Engine::SdkCallLogs logs{temp / "sdk"};
    std::shared_ptr<Engine::PlayerPrefs> prefs = std::make_shared<Engine::PlayerPrefs>(temp / "prefs.json");
    // Built with the fixture and not by Build(), so a test can preset the consent flag before the
    // flow starts.
    std::shared_ptr<Engine::AdMediationStandIn> privacy =
        std::make_shared<Engine::AdMediationStandIn>(logs.Open("ad_mediation"), Borrow(loop.Loop()));
    std::shared_ptr<Engine::SettingConsentPrompt> prompt;
    std::shared_ptr<Engine::ConsentManagerStandIn> consent;
    std::shared_ptr<Engine::IdentityStandIn> identity;
    std::shared_ptr<OskelService> service;
};

struct ConsentRow {
    const char* name;
    Answer answer;
    bool consentGiven;
};

class ConsentAnswer : public Oskel, public ::testing::WithParamInterface<ConsentRow> {};

TEST_P(ConsentAnswer, TheUsersOwnAnswerReachesTheAdMediationFlag) {
    Build(GetParam().answer);
    // Presets the opposite of the expected value, so the check passes only if the flow really
    // wrote the flag.
    privacy->SetHasUserConsent(!GetParam().consentGiven);
    auto flow = service->UserConsentManagerStartFlow({});
    // Ten frames are one second, far below the time-out, so completion here comes from the answer.
    ASSERT_TRUE(loop.StepUntil([&] { return flow.IsCompleted(); }, 10));
    // Rethrows if the flow failed, since a faulted task also counts as completed.
    flow.GetResult();
    EXPECT_EQ(privacy->HasUserConsent(), GetParam().consentGiven);
    EXPECT_EQ(consent->RememberedAnswer(), GetParam().consentGiven);
    EXPECT_TRUE(service->IsShouldShowPrivacyPolicySettings());

    // The next run's flow answers from memory without asking.
    auto again = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                 temp / "sdk" / "consent_state.json");
    // A second service over a new manager with the same state file plays the part of the next run.
    OskelService next(again, identity, privacy, prefs, Borrow(loop.Loop()), 30.0);
    auto nextFlow = next.UserConsentManagerStartFlow({});
    ASSERT_TRUE(loop.StepUntil([&] { return nextFlow.IsCompleted(); }, 10));
    // Both managers share this prompt, so a count of 1 covers both runs: the second never asked.
    EXPECT_EQ(prompt->AskCount(), 1);
    EXPECT_EQ(privacy->HasUserConsent(), GetParam().consentGiven);
}

INSTANTIATE_TEST_SUITE_P(Flow, ConsentAnswer,
                         ::testing::Values(ConsentRow{"given", Answer::Given, true},
                                           ConsentRow{"denied", Answer::Denied, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Oskel, AFlowNobodyAnswersEndsAfterTheTimeOutWithoutConsent) {
    Build(Answer::Never);
    // Consent given earlier must not survive an unanswered question, so the flag starts at true.
    privacy->SetHasUserConsent(true);
    LogCapture log;
    auto flow = service->UserConsentManagerStartFlow({});
    // One frame short of the limit the flow must still wait; the next wait allows three frames to
    // cross it.
    loop.Step(299); // 29.9 s
    EXPECT_FALSE(flow.IsCompleted());
    ASSERT_TRUE(loop.StepUntil([&] { return flow.IsCompleted(); }, 3));
    // Running out of time ends the flow normally, unlike cancellation, which leaves the task
    // canceled.
    EXPECT_NO_THROW(flow.GetResult());
    EXPECT_FALSE(privacy->HasUserConsent());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "did not finish within 30 s"));
}

// Cancelling is the caller giving up, not the user refusing, so the consent flag must stay
// untouched.
TEST_F(Oskel, CancellingEndsTheWaitButNotTheFlow) {
    Build(Answer::Never);
    Engine::CancellationTokenSource cts;
    auto flow = service->UserConsentManagerStartFlow(cts.Token());
    loop.Step(2);
    cts.Cancel();
    ASSERT_TRUE(loop.StepUntil([&] { return flow.IsCompleted(); }, 3));
    EXPECT_EQ(flow.Status(), Engine::TaskStatus::Canceled);
    // 400 frames are 40 seconds, well past the 30-second limit, so a time-out left running would
    // have fired by now.
    loop.Step(400);
    EXPECT_EQ(privacy->ConsentSetCount(), 0) << "no time-out fires after a cancelled wait";
}

TEST_F(Oskel, UserIdIsFetchedOnceAndCachedUnderOskeleUserId) {
    Build(Answer::Given);
    auto [ok, id] = UserId();
    EXPECT_TRUE(ok);
    EXPECT_EQ(id.size(), 36u);
    // A new PlayerPrefs reads the file again, so a value held only in memory would not pass.
    EXPECT_EQ(Engine::PlayerPrefs(temp / "prefs.json").GetString("oskele_user_id"), id) << "saved to disk";
    auto [okAgain, idAgain] = UserId();
    EXPECT_TRUE(okAgain);
    EXPECT_EQ(idAgain, id);
    // The second call was answered from the cache, without another request.
    EXPECT_EQ(identity->RequestCount(), 1);
}

// A failure must not be cached, or one offline start would block the id for good. Two requests in
// the end show that the failed one was made and then repeated.
TEST_F(Oskel, AFailedRequestGivesFalseAndEmptyAndStoresNothing) {
    Build(Answer::Given);
    identity->SetFailure("offline");
    EXPECT_EQ(UserId(), std::make_pair(false, std::string()));
    EXPECT_FALSE(prefs->HasKey("oskele_user_id"));
    // Clears the failure so that the retry can succeed.
    identity->SetFailure(std::nullopt);
    EXPECT_TRUE(UserId().first);
    EXPECT_EQ(identity->RequestCount(), 2) << "the next call asks again";
}

// An exception reaches the caller as the same false and empty pair as a reported failure; only the
// log keeps the reason.
TEST_F(Oskel, AThrowingRequestIsAFailedRequest) {
    Build(Answer::Given);
    identity->SetThrow("socket closed");
    LogCapture log;
    EXPECT_EQ(UserId(), std::make_pair(false, std::string()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "socket closed"));
}

// The key exists here, so testing for its presence alone would return an empty id as a success.
TEST_F(Oskel, AStoredEmptyIdCountsAsNone) {
    Build(Answer::Given);
    prefs->SetString("oskele_user_id", "");
    EXPECT_TRUE(UserId().first);
    EXPECT_EQ(identity->RequestCount(), 1);
}

// Fractions are accepted. Text that is not a number and negative values both give 30 seconds, and
// the logged error names the setting so that it can be found.
TEST(OskelTimeoutSetting, ParsesPositiveSecondsAndFallsBackOtherwise) {
    EXPECT_EQ(OskelService::ParseTimeout("12.5"), 12.5);
    LogCapture log;
    EXPECT_EQ(OskelService::ParseTimeout("soon"), 30.0);
    EXPECT_EQ(OskelService::ParseTimeout("-1"), 30.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ConsentFlowTimeoutSeconds"));
}

} // namespace
} // namespace Tarnvale::Testing
