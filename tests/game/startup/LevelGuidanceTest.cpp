#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/combat/health/Health.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Utils::Tutorial::TutorialFlow;

/// A step as a later kind adds one to a chain: a task text, no sub-steps.
class TextStep : public Gameplay::Tutorial::TutorialStepBase {
public:
    Gameplay::Tutorial::TutorialInfo info{{Localization::DynamicLocalizationBinding(), "Walk to the fire"}};
    Gameplay::Tutorial::TutorialInfo* GetTutorialInfo() override { return &info; }
    using TutorialStepBase::HideOffscreenIndicator;
    using TutorialStepBase::ShowOffscreenIndicator;

protected:
    void OnSubStepComplete() override {}
    std::vector<Gameplay::Tutorial::TutorialSubStep> CreateSubSteps(Engine::CancellationToken) override { return {}; }
};

/// The shipped game booted headless into Level_1, whose runner shows its first step's task.
class LevelGuidanceTest : public ::testing::Test {
protected:
    void Boot() {
        _run.Start({});
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        ASSERT_TRUE(_run.RunUntilGuidanceSettled()) << "the first step's task shows";
    }
    TutorialFlow* Runner() {
        auto* level = _run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<TutorialFlow>() : nullptr;
    }
    /// A step made the way the scene load makes one: injected from the level's scope.
    TextStep* AddStep() {
        auto* object = Runner()->GetGameObject()->CreateChild("WalkToTheFire");
        auto* step = object->AddComponent<TextStep>();
        step->Inject(*_run.LevelContainer());
        step->Init(0);
        auto* slot = object->AddComponent<Utils::Tutorial::TutorialStepContext>();
        slot->Construct(step);
        Runner()->SetSteps({slot});
        return step;
    }
    static Persistence::LocalPersistenceStorageService& Storage(Persistence::PersistenceService& service) {
        return dynamic_cast<Persistence::LocalPersistenceStorageService&>(service.Storage());
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
};

TEST_F(LevelGuidanceTest, TheRunnerSavesItsPositionOnItsOwnIdAndOpensAndHidesTheScreen) {
    Boot();
    auto level = _run.Resolve<Persistence::LevelPersistenceService>();
    auto state = Persistence::PersistenceServiceExtension::GetComponent<Persistence::TutorialPersistentComponent>(
        *level, *Runner()->Id());
    EXPECT_EQ(state->Step(), 0);
    EXPECT_EQ(state->Progress(), 0);
    // The chain opened the task screen (its focus exists) on its first step.
    auto presenter = _run.LevelContainer()->Resolve<Gameplay::Tutorial::TutorialScreenPresenter>();
    EXPECT_NE(presenter->ScreenFocus(), nullptr);
    EXPECT_TRUE(presenter->Screen().IsShowing());
    EXPECT_EQ(Runner()->CurrentTutorialStepIndex(), 0);
}

TEST_F(LevelGuidanceTest, AStepEndSavesBothStorages) {
    Boot();
    auto shared = _run.Resolve<Persistence::SharedPersistenceService>();
    auto level = _run.Resolve<Persistence::LevelPersistenceService>();
    ASSERT_TRUE(_run.RunUntil([&] { return !Storage(*shared).IsSaving() && !Storage(*level).IsSaving(); }));
    Runner()->OnStepEnd({"Walk to the fire", 0, Utils::Tutorial::TutorialTrigger::None, ""});
    EXPECT_TRUE(Storage(*shared).IsSaving());
    EXPECT_TRUE(Storage(*level).IsSaving());
    ASSERT_TRUE(_run.RunUntil([&] { return !Storage(*shared).IsSaving() && !Storage(*level).IsSaving(); }));
}

TEST_F(LevelGuidanceTest, TheLastMissionCarriesTheSavedStepsText) {
    Boot();
    auto tracker = _run.LevelContainer()->Resolve<Services::Analytics::ITutorialAnalyticsTracker>();
    EXPECT_EQ(tracker->LastMission(), "LVL 1: Pick up the axe");
}

TEST_F(LevelGuidanceTest, APlayersDeathCarriesTheTrackersLastMission) {
    Boot();
    auto world = _run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* player = world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    ASSERT_NE(player, nullptr);
    auto* health = player->Get<Gameplay::Combat::Health>();
    ASSERT_NE(health, nullptr);
    health->ApplyDamage(nullptr, health->MaxHealth() * 10);
    std::vector<AnalyticsEvent> deaths;
    ASSERT_TRUE(_run.RunUntil([&] {
        deaths.clear();
        for (auto& event : _run.Events())
            if (event.Name == "player_death")
                deaths.push_back(event);
        return !deaths.empty();
    })) << "the death is reported";
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths.front().Parameters.at("level_name"), "LVL 1: Pick up the axe");
    EXPECT_EQ(deaths.front().Parameters.at("amount"), 0);
}

TEST_F(LevelGuidanceTest, AStepShowsItsOffscreenIndicatorOnABaseLevelAndNoneInAnExpedition) {
    Boot();
    auto* step = AddStep();
    auto indicators = _run.LevelContainer()->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    const std::size_t before = indicators->Count();
    step->ShowOffscreenIndicator(Runner()->GetGameObject()->GetTransform(), "");
    EXPECT_EQ(indicators->Count(), before + 1);
    step->HideOffscreenIndicator();
    EXPECT_EQ(indicators->Count(), before);

    ASSERT_TRUE(_run.EnterExpedition(0));
    // The Mines' chain plays its expedition step meanwhile.
    ASSERT_TRUE(_run.RunUntil([&] { return Runner() && (Runner()->IsChainEnded() || Runner()->CurrentTutorialStepIndex() >= 0); }, 300));
    auto* inExpedition = AddStep();
    auto expeditionIndicators = _run.LevelContainer()->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    const std::size_t shown = expeditionIndicators->Count();
    inExpedition->ShowOffscreenIndicator(Runner()->GetGameObject()->GetTransform(), "");
    EXPECT_EQ(expeditionIndicators->Count(), shown);
    inExpedition->HideOffscreenIndicator();
    EXPECT_EQ(expeditionIndicators->Count(), shown);
}

} // namespace
} // namespace Tarnvale::Testing
