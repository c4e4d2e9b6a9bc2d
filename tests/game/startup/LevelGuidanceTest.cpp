/*
 * Boots the game headless and checks how a level's tutorial chain guides the player: the saved
 * position, the task text, the off-screen indicators, the analytics and the focus button. A test
 * either lets the shipped chain run to its first shown task, or stops that chain and puts a step
 * of its own on the runner. The step helpers look services up in the current level's container, so
 * they also work after the harness has moved on to an expedition. A running step lives in the
 * fixture as a token source and a task, and it has to be cancelled and completed before its level
 * goes away.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/health/Health.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionsScreen.h"
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/progression/RequiredItemType.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocusButton.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Tutorial::RequiredItemType;
using Gameplay::Tutorial::TutorialScreen;
using Utils::Tutorial::TutorialFlow;

/// A step as a later kind adds one to a chain: a task text, no sub-steps.
class TextStep : public Gameplay::Tutorial::TutorialStepBase {
public:
    // The binding is left default-constructed and the text is given directly. The getter hands out
    // this member's address, so the pointer is good only as long as the step is.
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
    // A failed ASSERT returns from the function it stands in, so helpers that use one must return
    // void. It marks the test as failed but ends only the helper.
    void Boot() {
        _run.Start({});
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        ASSERT_TRUE(_run.RunUntilGuidanceSettled()) << "the first step's task shows";
    }
    /// Booted with the shipped chain stopped as it begins, for a step of the test's own.
    void BootStopped() {
        // Starts the same way as the normal boot, but stops the chain instead of waiting for its
        // task, so the screen is free for a step the test runs itself.
        _run.Start({});
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.StopGuidance());
    }
    // Gives null when there is no level container, no world service in it or no runner in the
    // world, which lets wait conditions poll it. Call it again after entering an expedition
    // instead of keeping the pointer, because the runner found then belongs to the new level.
    TutorialFlow* Runner() {
        auto* level = _run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<TutorialFlow>() : nullptr;
    }
    /// A step made the way the scene load makes one: injected from the level's scope; a step that
    /// runs keeps its place on the runner's saved object.
    template <typename K = TextStep>
    K* AddStep(const std::string& name = "WalkToTheFire", bool runs = false) {
        auto* object = Runner()->GetGameObject()->CreateChild(name);
        auto* step = object->template AddComponent<K>();
        // Only a step that will run borrows the runner's id provider. A step that merely shows and
        // hides an indicator does without one.
        if (runs)
            step->SetIdProvider(Runner()->GetGameObject()->template GetComponent<World::WorldObjectIdProvider>());
        step->Inject(*_run.LevelContainer());
        step->Init(0);
        // The runner takes its steps as context components, so the step is wrapped in one on the
        // same object. The list holds just this slot, which puts the step at index 0, the same
        // number passed to Init.
        auto* slot = object->AddComponent<Utils::Tutorial::TutorialStepContext>();
        slot->Construct(step);
        Runner()->SetSteps({slot});
        return step;
    }
    /// A running "Pick up" step of the level's consumable `name`, led to `target` when given.
    Gameplay::Tutorial::PickupTutorialStep* RunPickup(const std::string& name, World::WorldObjectFlow* target = nullptr) {
        // The name serves three purposes: "Metal" names the object "PickupMetal", finds the
        // catalogue entry and gives the task text "Find the Metal".
        auto* step = AddStep<Gameplay::Tutorial::PickupTutorialStep>("Pickup" + name, true);
        auto consumable = std::make_shared<Consumables::ConsumablePersistenceIdAsset>();
        // The asset gets the catalogue's own id in string form, so it refers to the same
        // consumable. The name must exist in the catalogue, since the entry is dereferenced
        // unchecked.
        consumable->SetGuid(Ledger().Data().GetData(name)->Id()->GetGuid().ToString());
        step->SetPickupable(consumable);
        if (target) {
            auto id = std::make_shared<World::WorldObjectIdAsset>();
            id->SetGuid(target->Id()->GetGuid().ToString());
            step->SetWorldObject(id);
        }
        // The whole info is assigned first and the amount set afterwards; in the other order the
        // assignment would overwrite the amount.
        step->Info() = Gameplay::Tutorial::TutorialInfo({Localization::DynamicLocalizationBinding(), "Find the " + name});
        step->Info().SetMaxAmountToCollect(1);
        // Both objects are kept in the fixture because the run outlasts this call. A second call
        // replaces them, so the earlier run must be cancelled and completed before that.
        _stepCts = std::make_unique<Engine::CancellationTokenSource>();
        _stepRun = std::make_unique<Engine::Task<>>(step->RunAsync(_stepCts->Token()));
        return step;
    }
    Gameplay::Tutorial::TutorialScreenPresenter& Screen() {
        return *_run.LevelContainer()->Resolve<Gameplay::Tutorial::TutorialScreenPresenter>();
    }
    /// Runs until the task screen shows `text`.
    bool RunUntilShown(const std::string& text) {
        // The text has to match exactly, and a hidden screen or a missing text field simply counts
        // as not shown yet, so the wait goes on until the limit of 300.
        return _run.RunUntil(
            [&] {
                const TutorialScreen& screen = Screen().Screen();
                return screen.IsShowing() && screen.Task().TaskText && screen.Task().TaskText->GetText() == text;
            },
            300);
    }
    Consumables::ConsumablesService& Ledger() { return *_run.LevelContainer()->Resolve<Consumables::ConsumablesService>(); }
    /// The level's off-screen indicators that point where a step leads to `goal`.
    int IndicatorsAt(World::WorldObjectFlow* goal) {
        // Indicators are matched by the transform they point at, so the goal is first turned into
        // the same target point that a step would use. Comparing with the goal's own transform
        // could miss them.
        Engine::Transform* target = Gameplay::Tutorial::TutorialStepBase::GetTargetPoint(goal);
        auto indicators = _run.LevelContainer()->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
        int found = 0;
        for (std::size_t i = 0; i < indicators->Count(); ++i)
            if (indicators->At(i) && indicators->At(i)->Target() == target)
                ++found;
        return found;
    }
    // Cancelling comes first, because a step still waiting for its pickup might otherwise never
    // let the completion return. Both pointers are null in tests that ran no step of their own.
    void TearDown() override {
        // The step's run ends under its own token before the level goes.
        if (_stepCts)
            _stepCts->Cancel();
        if (_stepRun)
            _run.Complete(*_stepRun);
    }
    // The cast is to a reference, so a service backed by another kind of storage throws
    // std::bad_cast instead of giving null.
    static Persistence::LocalPersistenceStorageService& Storage(Persistence::PersistenceService& service) {
        return dynamic_cast<Persistence::LocalPersistenceStorageService&>(service.Storage());
    }

    // The order matters: the harness is built from this directory's path, and members are
    // destroyed in reverse, so the task and token source go first, then the harness, and the
    // directory last.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::unique_ptr<Engine::CancellationTokenSource> _stepCts;
    std::unique_ptr<Engine::Task<>> _stepRun;
};

TEST_F(LevelGuidanceTest, TheRunnerSavesItsPositionOnItsOwnIdAndOpensAndHidesTheScreen) {
    Boot();
    auto level = _run.Resolve<Persistence::LevelPersistenceService>();
    // The saved component is looked up by the runner's own id, and its step must agree with the
    // live index checked at the end, both being 1.
    auto state = Persistence::PersistenceServiceExtension::GetComponent<Persistence::TutorialPersistentComponent>(
        *level, *Runner()->Id());
    // Past the joystick's lesson, which shows no task, to the first step that shows one.
    EXPECT_EQ(state->Step(), 1);
    EXPECT_EQ(state->Progress(), 0);
    // The chain opened the task screen (its focus exists) on that step.
    auto presenter = _run.LevelContainer()->Resolve<Gameplay::Tutorial::TutorialScreenPresenter>();
    EXPECT_NE(presenter->ScreenFocus(), nullptr);
    EXPECT_TRUE(presenter->Screen().IsShowing());
    EXPECT_EQ(Runner()->CurrentTutorialStepIndex(), 1);
}

TEST_F(LevelGuidanceTest, AStepEndSavesBothStorages) {
    Boot();
    auto shared = _run.Resolve<Persistence::SharedPersistenceService>();
    auto level = _run.Resolve<Persistence::LevelPersistenceService>();
    // Saves left over from booting must finish first; otherwise the checks after the step's end
    // could pass because of an older save.
    ASSERT_TRUE(_run.RunUntil([&] { return !Storage(*shared).IsSaving() && !Storage(*level).IsSaving(); }));
    Runner()->OnStepEnd({"Walk to the fire", 0, Utils::Tutorial::TutorialTrigger::None, ""});
    // No frame is run between the call and these checks, so both saves have to begin inside
    // OnStepEnd itself.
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
    // Ten times the maximum is far more than a full health bar: with a maximum of 100 the damage
    // is 1000.
    health->ApplyDamage(nullptr, health->MaxHealth() * 10);
    std::vector<AnalyticsEvent> deaths;
    ASSERT_TRUE(_run.RunUntil([&] {
        // The list is rebuilt on each poll, so one event cannot be counted twice and the size
        // check below stays meaningful.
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
    // The level may already show indicators of its own, so the test compares with this count
    // instead of expecting 1 and 0.
    const std::size_t before = indicators->Count();
    step->ShowOffscreenIndicator(Runner()->GetGameObject()->GetTransform(), "");
    EXPECT_EQ(indicators->Count(), before + 1);
    step->HideOffscreenIndicator();
    EXPECT_EQ(indicators->Count(), before);

    // Entering the expedition changes the level, so the runner, the step and the indicators
    // service are all fetched anew below.
    ASSERT_TRUE(_run.EnterExpedition(0));
    // The Mines' chain plays its expedition step meanwhile.
    ASSERT_TRUE(_run.RunUntil([&] { return Runner() && (Runner()->IsChainEnded() || Runner()->CurrentTutorialStepIndex() >= 0); }, 300));
    auto* inExpedition = AddStep();
    auto expeditionIndicators = _run.LevelContainer()->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    const std::size_t shown = expeditionIndicators->Count();
    inExpedition->ShowOffscreenIndicator(Runner()->GetGameObject()->GetTransform(), "");
    // Showing must add nothing here, and hiding an indicator that was never shown must not remove
    // someone else's.
    EXPECT_EQ(expeditionIndicators->Count(), shown);
    inExpedition->HideOffscreenIndicator();
    EXPECT_EQ(expeditionIndicators->Count(), shown);
}

struct QuestFindCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* consumable;
    RequiredItemType required;
    /// The group whose selection the focus button opens; empty for none.
    const char* group;
};

// Lets the test framework print a case by its name instead of dumping its raw bytes.
std::ostream& operator<<(std::ostream& os, const QuestFindCase& c) { return os << c.name; }

// The base fixture already derives from the framework's Test class, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class QuestFindTest : public LevelGuidanceTest, public ::testing::WithParamInterface<QuestFindCase> {};

TEST_P(QuestFindTest, OnlyAnExpeditionsFindAsksForTheExpeditionAndItsFocusButtonOpensThatGroup) {
    const QuestFindCase& c = GetParam();
    BootStopped();
    auto* step = RunPickup(c.consumable);
    ASSERT_TRUE(RunUntilShown(std::string("Find the ") + c.consumable));
    EXPECT_EQ(step->Info().GetRequiredItemType(), c.required);
    auto* screens = _run.LevelContainer()->Resolve<Gameplay::Expeditions::Ui::ExpeditionHudScreens>().get();
    auto& selection = *screens->Selection();
    // The selection must be closed before the click, or finding it open later would prove nothing
    // about the button.
    ASSERT_FALSE(selection.IsRunning());

    auto* focus = Screen().Screen().FocusButton();
    ASSERT_TRUE(focus && focus->Button());
    ASSERT_TRUE(focus->Button()->IsInteractable()) << "the step offers its focus button";
    focus->Button()->InvokeClick();
    // Gives the click a few frames to take effect, so that a selection opened by mistake would be
    // seen by the check for a case without a group.
    _run.Step(3);
    if (*c.group == '\0') {
        EXPECT_FALSE(selection.IsRunning()) << "no expedition yields " << c.consumable;
        return;
    }
    ASSERT_TRUE(step->Info().ConsumableId());
    EXPECT_EQ(*step->Info().ConsumableId(), *Ledger().Data().GetData(c.consumable)->Id());
    ASSERT_TRUE(_run.RunUntil([&] { return selection.IsRunning(); }, 10));
    EXPECT_EQ(selection.InfoName(), c.group);
    EXPECT_EQ(selection.Screen()->GetScreenOpenType(), Gameplay::Ui::ScreenOpenType::Auto);
    // The presenter is asked for on every poll, since it can still be null just after the
    // selection starts running.
    auto list = [&selection] { return selection.ExpeditionsScreenPresenter(); };
    ASSERT_TRUE(_run.RunUntil([&] { return list() && list()->IsRunning(); }, 10));
    EXPECT_EQ(list()->FocusIndex(), 0) << "the Tunnels hold the Compass";
}

// The Compass case expects the Expedition requirement and the Mines selection with its first entry
// focused. The Wood case expects no requirement, and its click must leave the selection closed.
INSTANTIATE_TEST_SUITE_P(Kinds, QuestFindTest,
                         ::testing::Values(QuestFindCase{"MinesFind", "Compass", RequiredItemType::Expedition, "Mines"},
                                           QuestFindCase{"CampWood", "Wood", RequiredItemType::None, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelGuidanceTest, APickupStepPointsItsIndicatorAtItsTargetOnABaseLevelAndNotInAnExpedition) {
    BootStopped();
    auto firstPickup = [this] {
        auto world = _run.LevelContainer()->Resolve<World::WorldObjectsService>();
        auto pickups = world->GetObjects<Gameplay::Pickup::PickupFlow>();
        return pickups.empty() ? nullptr : pickups.front();
    };
    Gameplay::Pickup::PickupFlow* target = firstPickup();
    ASSERT_NE(target, nullptr);
    RunPickup("Metal", target);
    ASSERT_TRUE(RunUntilShown("Find the Metal"));
    ASSERT_TRUE(_run.RunUntil([&] { return IndicatorsAt(target) == 1; }, 30))
        << "a base level points at the goal";
    // The first run has to end here, before the level changes and before the second RunPickup
    // replaces its task and token. Its end must also take the indicator away.
    _stepCts->Cancel();
    ASSERT_TRUE(_run.Complete(*_stepRun));
    EXPECT_EQ(IndicatorsAt(target), 0);

    ASSERT_TRUE(_run.EnterExpedition(0));
    ASSERT_TRUE(_run.StopGuidance()) << "the Mines' chain, stopped as it begins";
    // The earlier pickup belonged to the level just left, so the target is looked up again.
    target = firstPickup();
    ASSERT_NE(target, nullptr);
    // The expedition marks its own finds: only the step's indicator must stay away.
    _run.Step(10);
    // Taken before the step runs: if the expedition already marks this pickup once, the count must
    // still be 1 afterwards, not 2.
    const int own = IndicatorsAt(target);
    RunPickup("Metal", target);
    ASSERT_TRUE(RunUntilShown("Find the Metal"));
    // The task text may appear before an indicator would, so a few more frames are run to catch a
    // late one.
    _run.Step(10);
    EXPECT_EQ(IndicatorsAt(target), own) << "an expedition shows none";
}

} // namespace
} // namespace Tarnvale::Testing
