// The map lesson's first sub-step and its way out of a level without a minimap.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "game/progression/steps/MapTutorialStep.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// The map is "Stone" of the fixture's catalogue; the level has no HUD, so no minimap presenter.
class MapStepTest : public StepsFixture {
protected:
    // Built in the constructor body, when the base fixture's scene and the events member already
    // exist.
    MapStepTest() {
        input = std::make_shared<Player::PlayerInputService>(
            scene->CreateGameObject("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
    }

    MapTutorialStep* MapStep(World::WorldObjectFlow* pickup) {
        auto* step = AddStep<MapTutorialStep>("Map");
        // Hands the step this fixture's own input service, so a test can read from the same object
        // whether the step has left the input blocked.
        step->TutorialStepBase::Construct(level, presenter, nullptr, indicators, nullptr, nullptr, input, world, CatalogueOf(*consumables),
                        consumables, nullptr, nullptr, nullptr, nullptr, highlight, cheatInfo, nullptr);
        // Owning Stone is what counts as owning the map in these tests, so Give(1) is enough to
        // complete the first sub-step.
        step->SetPickupable(ConsumableAsset("Stone"));
        if (pickup)
            step->SetWorldObject(Asset(*pickup->Id()));
        step->Info() = Info("Find the compass");
        step->MapInfo() = Info("Open the map");
        return step;
    }
    // A world object with a fresh id, set on the provider before the flow receives it, so that
    // MapStep can refer to the pickup by that id.
    World::WorldObjectFlow* Pickup() {
        auto* object = root->CreateChild("CompassPickup");
        object->GetTransform()->SetLocalPosition({6.0f, 0.0f, 0.0f});
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        return flow;
    }
    // Hides the base fixture's Give that takes a name; within this class a call passes the amount
    // alone and changes Stone.
    void Give(int amount) {
        consumables->ChangeAmount(*consumables->Data().GetData("Stone")->Id(), amount, Consumables::TransactionSource("", ""));
    }

    // Declared before input, so it is destroyed after the fixture's reference to the service that
    // was built with it.
    Engine::EventSystem events;
    std::shared_ptr<Player::PlayerInputService> input;
};

TEST_F(MapStepTest, TheMapOwnedEndsTheFirstSubStepAtOnceAndALevelWithoutAMinimapEndsTheSecondWithAnError) {
    Tarnvale::Testing::LogCapture log;
    // Given before the start, so the step finds the map owned on entry and goes straight on to the
    // second sub-step.
    Give(1);
    MapStep(Pickup());
    Start(8);
    EXPECT_EQ(presenter->Count("Show Find the compass"), 0) << "no screen for a map owned";
    EXPECT_EQ(presenter->Count("Show Open the map"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no minimap in this level"));
    EXPECT_FALSE(input->IsBlocked()) << "the input block goes with the early end";
    EXPECT_EQ(Saved().first, 1);
    ASSERT_EQ(starts.size(), 1u);
    // Each sub-step sends its own end event, while the start event is sent once for both.
    ASSERT_EQ(ends.size(), 2u) << "one start and two end events";
    EXPECT_EQ(ends[0].MissionName, "Find the compass");
    EXPECT_EQ(ends[1].MissionName, "Find the compass") << "all named by the first task";
}

TEST_F(MapStepTest, ThePickupIsLedToUntilTheMapIsOwned) {
    auto* pickup = Pickup();
    MapStep(pickup);
    Start(5);
    EXPECT_EQ(presenter->Count("Show Find the compass"), 1);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    // Nothing is finished yet: the saved pair still stands at the first sub-step of the first
    // step.
    EXPECT_EQ(Saved(), (std::pair{0, 0}));
    // Owning the map completes the sub-step; the pickup object itself is not touched by the test.
    Give(1);
    loop.Step(3);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Saved().first, 1) << "the second sub-step ended at once without a minimap";
}

TEST_F(MapStepTest, APickupTakenBeforeWithTheStockSpentShowsTheScreenWithoutArrow) {
    auto* pickup = Pickup();
    // Marks the pickup as taken in the saved state before the step starts, while the stock of
    // Stone stays at zero. The step then cannot lead to the object, yet it shows its screen once
    // and finishes instead of waiting for a map.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PickupPersistentComponent>(*level, *pickup->Id())
        ->SetValue(true);
    MapStep(pickup);
    Start(5);
    EXPECT_EQ(presenter->Count("Show Find the compass"), 1);
    EXPECT_EQ(highlight->shown, 0);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(MapStepTest, ARestartAfterThePickupRunsOnlyTheSecondSubStep) {
    // The second number is the sub-step to resume at. No map is given here, so it is this saved
    // position and not ownership that passes over the first sub-step.
    Save(0, 1);
    MapStep(Pickup());
    Start(8);
    EXPECT_EQ(presenter->Count("Show Find the compass"), 0);
    EXPECT_EQ(presenter->Count("Show Open the map"), 1);
    EXPECT_TRUE(starts.empty()) << "the start event belongs to the first sub-step";
    // One end event instead of the two of a full run, since only the second sub-step ran.
    EXPECT_EQ(ends.size(), 1u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
