#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/sdk/ConsentManagerStandIn.h"
#include "engine/sdk/GameAnalyticsStandIn.h"
#include "engine/sdk/IdentityStandIn.h"
#include "engine/sdk/MobileAnalyticsStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/sdk/SettingConsentPrompt.h"
#include "engine/sdk/SocialStandIn.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

// Makes a shared_ptr that points at the object but owns nothing, by aliasing an empty shared_ptr.
// It never deletes the object and does not keep it alive, so the object must outlive every copy.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

// Members are destroyed in reverse order: the logs go first, then the loop, and the temporary
// folder last, after whatever writes into it. Keep that order when adding members.
class StandIns : public ::testing::Test {
protected:
    // Steps the loop until the task is done, sleeping 1 ms each round so that work on other
    // threads can progress too. It gives up after 2000 rounds, at least two seconds. GetResult
    // rethrows a failure of the task, which the scripted throw test relies on.
    template <typename T>
    T Await(Engine::Task<T> task) {
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.GetResult();
    }
    std::shared_ptr<Engine::IdentityStandIn> Identity() {
        return std::make_shared<Engine::IdentityStandIn>(logs.Open("identity"), Borrow(loop.Loop()),
                                                         temp / "sdk" / "identity_state.json");
    }

    TempDir temp;
    LoopStepper loop;
    Engine::SdkCallLogs logs{temp / "sdk"};
};

TEST_F(StandIns, IdentityIssuesOneStableIdAcrossRuns) {
    auto first = Await(Identity()->RequestUserIdAsync());
    ASSERT_TRUE(first.IsSuccess());
    EXPECT_EQ(first.Result().size(), 36u);
    // The id has the UUID layout 8-4-4-4-12. Index 14 is the first character of the third group,
    // the version digit, and 4 marks a random UUID.
    EXPECT_EQ(first.Result()[14], '4');
    auto again = Await(Identity()->RequestUserIdAsync());
    EXPECT_EQ(again.Result(), first.Result());
}

TEST_F(StandIns, IdentityFailuresAreScripted) {
    auto identity = Identity();
    identity->SetFailure("no network");
    auto failed = Await(identity->RequestUserIdAsync());
    // A scripted failure is an ordinary result with an empty value and the given message, whereas
    // SetThrow below makes the task itself fail.
    EXPECT_EQ(failed, Engine::OperationResult<std::string>("", false, "no network"));
    // The failure is cleared first, so that the throw is the one script in force.
    identity->SetFailure(std::nullopt);
    identity->SetThrow("boom");
    EXPECT_THROW(Await(identity->RequestUserIdAsync()), Engine::InvalidOperationException);
}

TEST_F(StandIns, IdentityWithABrokenStateFileIssuesANewId) {
    // An ofstream does not create folders, so this one must exist before the broken file is
    // written. The temporary stream on the next line closes at the end of its statement, which
    // puts the text on disk before the request reads it.
    std::filesystem::create_directories(temp / "sdk");
    std::ofstream(temp / "sdk" / "identity_state.json") << "{not json";
    LogCapture log;
    auto result = Await(Identity()->RequestUserIdAsync());
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "identity_state.json"));
}

TEST_F(StandIns, ConsentIsAskedOnceAndItsAnswerRemembered) {
    auto prompt = std::make_shared<Engine::SettingConsentPrompt>(Engine::SettingConsentPrompt::Answer::Denied,
                                                                 Borrow(loop.Loop()));
    auto consent = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                   temp / "sdk" / "consent_state.json");
    EXPECT_FALSE(consent->IsPrivacySettingsButtonNeeded());
    std::optional<bool> answer;
    consent->StartFlow([&](bool given) { answer = given; }, {});
    // This tests whether the optional is empty, not which answer it holds.
    EXPECT_FALSE(answer) << "the answer comes on a later frame";
    loop.Step();
    // An empty optional does not equal false, so this also proves that the callback ran.
    EXPECT_EQ(answer, false);
    // Even with the flow set to fail, the second run reports the remembered denial and does not
    // ask again, as the ask count of 1 shows.
    consent->SetFailFlow(true);
    // Cleared so that the first flow's answer cannot satisfy the check after the second.
    answer.reset();
    consent->StartFlow([&](bool given) { answer = given; }, {});
    loop.Step();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(prompt->AskCount(), 1);
    EXPECT_TRUE(consent->IsPrivacySettingsButtonNeeded());
}

/// Keeps every question open until the test answers it.
class HeldConsentPrompt final : public Engine::IConsentPrompt {
public:
    // A second question replaces the stored callback and token, so Answered belongs to the latest
    // flow.
    void Ask(std::function<void(bool)> answered, Engine::CancellationToken close) override {
        Answered = std::move(answered);
        Close = close;
        ++AskCount;
    }
    std::function<void(bool)> Answered;
    Engine::CancellationToken Close;
    int AskCount = 0;
};

TEST_F(StandIns, AnAbandonedFlowClosesTheQuestionAndTheNextFlowAsksAgain) {
    auto prompt = std::make_shared<HeldConsentPrompt>();
    const auto stateFile = temp / "sdk" / "consent_state.json";
    auto consent = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                   stateFile);
    Engine::CancellationTokenSource abandon;
    int finished = 0;
    consent->StartFlow([&](bool) { ++finished; }, abandon.Token());
    ASSERT_EQ(prompt->AskCount, 1);
    abandon.Cancel();
    EXPECT_TRUE(prompt->Close.IsCancellationRequested()) << "the open question is told to close";
    loop.Step(3);
    // Cancelling neither reports an answer nor stores one: the callback stays silent, nothing is
    // remembered and no state file appears.
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(consent->RememberedAnswer());
    EXPECT_FALSE(std::filesystem::exists(stateFile));

    auto nextRun = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                   stateFile);
    std::optional<bool> answer;
    nextRun->StartFlow([&](bool given) { answer = given; }, {});
    EXPECT_EQ(prompt->AskCount, 2);
    // The answer passes straight through to the flow's callback, without a loop step in between.
    prompt->Answered(true);
    EXPECT_EQ(answer, true);
    EXPECT_EQ(nextRun->RememberedAnswer(), true);
}

TEST_F(StandIns, ARememberedFlowAbandonedBeforeItsFrameDoesNotFinish) {
    auto prompt = std::make_shared<HeldConsentPrompt>();
    auto consent = std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                                   temp / "sdk" / "consent_state.json");
    consent->StartFlow([](bool) {}, {});
    // Answering the first flow makes the second one take the remembered route, which asks nothing
    // and finishes on a later frame. The cancel below falls in that gap.
    prompt->Answered(false);
    Engine::CancellationTokenSource abandon;
    int finished = 0;
    consent->StartFlow([&](bool) { ++finished; }, abandon.Token());
    abandon.Cancel();
    loop.Step(2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(consent->RememberedAnswer(), false) << "abandoning forgets nothing already answered";
}

TEST_F(StandIns, ASettingAnswerClosedBeforeItIsDueNeverComes) {
    // The answer is due after 2 frames. The close comes after the first, and the 3 further steps
    // go well past the due frame.
    Engine::SettingConsentPrompt prompt(Engine::SettingConsentPrompt::Answer::Given, Borrow(loop.Loop()), 2);
    Engine::CancellationTokenSource close;
    int answers = 0;
    prompt.Ask([&](bool) { ++answers; }, close.Token());
    loop.Step();
    close.Cancel();
    loop.Step(3);
    EXPECT_EQ(answers, 0);
}

TEST(SettingConsentPromptParse, AMistypedSettingNeverGivesConsent) {
    using Answer = Engine::SettingConsentPrompt::Answer;
    EXPECT_EQ(Engine::SettingConsentPrompt::ParseAnswer("given"), Answer::Given);
    EXPECT_EQ(Engine::SettingConsentPrompt::ParseAnswer("never"), Answer::Never);
    LogCapture log;
    // An unknown word is logged as an error and read as a denial, so a typing mistake can never
    // count as consent.
    EXPECT_EQ(Engine::SettingConsentPrompt::ParseAnswer("yes"), Answer::Denied);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ConsentStandInAnswer"));
}

TEST_F(StandIns, SocialInitialisationEndsOnALaterFrameAndCanFail) {
    auto social = std::make_shared<Engine::SocialStandIn>(logs.Open("social"), Borrow(loop.Loop()));
    social->SetInitializeDelayFrames(2);
    int calls = 0;
    social->Initialize([&] { ++calls; });
    // With a delay of 2 frames the first step must stay silent and the second must call back.
    loop.Step();
    EXPECT_EQ(calls, 0);
    loop.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(social->IsInitialized());
    auto failing = std::make_shared<Engine::SocialStandIn>(logs.Open("social"), Borrow(loop.Loop()));
    failing->SetInitializeFails(true);
    failing->Initialize([&] { ++calls; });
    loop.Step();
    // The callback runs on failure as well, raising the count to 2. A caller must ask
    // IsInitialized to learn how it ended.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(failing->IsInitialized());
}

TEST_F(StandIns, AnalyticsSdksActivateOnce) {
    Engine::MobileAnalyticsStandIn analytics(logs.Open("mobile_analytics"));
    analytics.Activate({"", "u", 300, false, true});
    EXPECT_FALSE(analytics.IsActivated()) << "no API key";
    analytics.Activate({"key", "u", 300, false, true});
    analytics.Activate({"key", "other", 300, true, true});
    // The first accepted configuration stays in force: the later call with "other" changes
    // nothing.
    EXPECT_EQ(analytics.Config()->UserProfileId, "u");
    Engine::GameAnalyticsStandIn game(logs.Open("game_analytics"));
    game.Initialize();
    game.Initialize();
    EXPECT_TRUE(game.IsInitialized());
}

} // namespace
} // namespace Tarnvale::Testing
