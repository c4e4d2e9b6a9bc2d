/*
 * Checks two puzzle works against saved state: one waits for a door's saved flag, the other for an
 * object's health to reach zero. A test builds its objects and any earlier saves, calls
 * StartLevel, then steps a few frames so that the work can notice a change. The reset tests clear
 * the puzzle or the whole expedition and look at which records are gone; two of them then call
 * Rebuild and load the same objects again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/combat/health/Health.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/expeditions/puzzles/PuzzleDestroyWork.h"
#include "game/expeditions/puzzles/PuzzleDoorWork.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/persistence/PersistenceId.h"
#include "tests/game/expeditions/puzzles/PuzzleFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

class PuzzleDoorWorkTest : public PuzzleFixture {
protected:
    DoorFlow* Door(const std::string& name) {
        auto* door = Make<DoorFlow>(name);
        auto* trigger = door->GetGameObject()->CreateChild("Trigger")->AddComponent<Pickup::OneTimePickupTrigger>();
        door->SetParts(trigger, nullptr, nullptr, nullptr);
        return door;
    }
    // Writes the saved flag instead of moving a door, so it also works before the door object
    // exists, which is how tests stage an earlier visit.
    void OpenDoor(const std::string& name) {
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DoorPersistentComponent>(*level, *IdOf(name))
            ->SetValue(true);
    }
    // Looks for the record itself, not its value, because a reset removes the record.
    bool DoorSaved(const std::string& name) const { return Has(*IdOf(name)); }
    /// A puzzle whose one work waits for `door` (none: an empty id) and resets `additional` with it.
    PuzzleDoorWork* DoorPuzzle(const char* door, std::vector<std::string> additional) {
        puzzle = MakePuzzle();
        auto* work = AddWork<PuzzleDoorWork>(*puzzle, "DoorWork");
        std::vector<std::shared_ptr<World::WorldObjectId>> ids;
        for (const auto& name : additional)
            ids.push_back(IdOf(name));
        work->SetDoors(door ? IdOf(door) : nullptr, ids);
        puzzle->SetWorks({work});
        return work;
    }
};

TEST_F(PuzzleDoorWorkTest, WaitsForTheDoorToOpen) {
    Load(false);
    Door("InnerDoor");
    auto* work = DoorPuzzle("InnerDoor", {});
    StartLevel();
    loop.Step(3);
    EXPECT_FALSE(work->IsDone());
    OpenDoor("InnerDoor");
    loop.Step(2);
    EXPECT_TRUE(work->IsDone());
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(PuzzleDoorWorkTest, ADoorOpenedInAnEarlierVisitPassesAtTheFirstCheck) {
    Load(false);
    OpenDoor("InnerDoor");
    Door("InnerDoor");
    auto* work = DoorPuzzle("InnerDoor", {});
    // No frame is stepped after StartLevel, so the pass has to come from the check made at the
    // start.
    StartLevel();
    EXPECT_TRUE(work->IsDone());
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(PuzzleDoorWorkTest, AnEmptyIdCompletesAtOnceAndTheResetStillClosesTheAdditionalDoors) {
    Load(false);
    OpenDoor("SideDoor");
    OpenDoor("OtherDoor");
    Door("SideDoor");
    // Unregistered has an id but neither a door nor a record, so the reset has to pass over it.
    auto* work = DoorPuzzle(nullptr, {"SideDoor", "Unregistered"});
    StartLevel();
    EXPECT_TRUE(work->IsDone());
    puzzle->ClearPersistence();
    EXPECT_FALSE(DoorSaved("SideDoor"));
    EXPECT_TRUE(DoorSaved("OtherDoor")) << "a door the work does not name stays open";
}

TEST_F(PuzzleDoorWorkTest, TheResetClosesItsDoorsAtTheNextLoad) {
    Load(false);
    Door("InnerDoor");
    Door("SideDoor");
    DoorPuzzle("InnerDoor", {"SideDoor"});
    StartLevel();
    OpenDoor("InnerDoor");
    OpenDoor("SideDoor");
    loop.Step(2);
    ASSERT_TRUE(puzzle->IsSolved());
    puzzle->ClearPersistence();
    EXPECT_FALSE(DoorSaved("InnerDoor"));
    EXPECT_FALSE(DoorSaved("SideDoor"));
    // The second reset finds nothing left to remove and must not throw.
    EXPECT_NO_THROW(puzzle->ClearPersistence());

    // The objects are made again under the old names, and so with the old ids, to see what the
    // next load finds in the saves.
    Rebuild();
    auto* inner = Door("InnerDoor");
    auto* work = DoorPuzzle("InnerDoor", {"SideDoor"});
    StartLevel();
    loop.Step(2);
    EXPECT_FALSE(inner->IsComplete());
    EXPECT_FALSE(work->IsDone());
    EXPECT_FALSE(puzzle->IsSolved());
}

TEST_F(PuzzleDoorWorkTest, LeavingTheExpeditionResetsItsPuzzles) {
    Load(false);
    Door("InnerDoor");
    DoorPuzzle("InnerDoor", {});
    StartLevel();
    OpenDoor("InnerDoor");
    loop.Step(2);
    ASSERT_TRUE(puzzle->IsSolved());
    ASSERT_NE(service->CurrentExpedition(), nullptr);
    // The clearing starts from the expedition here, not the puzzle, and has to reach the puzzle's
    // record, the work's and the door's.
    service->CurrentExpedition()->ClearExpedition();
    EXPECT_FALSE(Has(*puzzle->Id()));
    EXPECT_FALSE(Has(*WorkId("DoorWork")));
    EXPECT_FALSE(DoorSaved("InnerDoor")) << "the door closes with its puzzle";
}

class PuzzleDestroyWorkTest : public PuzzleFixture {
protected:
    /// The barricade (health 100 from the "Rock" record) and a puzzle breaking it.
    PuzzleDestroyWork* DestroyPuzzle(bool withPersistence) {
        auto* barricade = Make<World::WorldObjectFlow>("TimberBarricade");
        auto* config = barricade->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        config->SetId("Rock");
        health = barricade->GetGameObject()->AddComponent<Combat::Health>();
        health->SetConfigIdProvider(config);
        health->SetWithPersistence(withPersistence);
        puzzle = MakePuzzle();
        auto* work = AddWork<PuzzleDestroyWork>(*puzzle, "Break");
        work->SetDestroyedObject(health);
        puzzle->SetWorks({work});
        return work;
    }
    // Health is saved under a guid computed from the object's name together with the Health type,
    // so renaming the barricade means changing the string in both places.
    Persistence::PersistenceId HealthRecord() const {
        return Persistence::PersistenceId::CreateWithGuid(Core::GuidFromObject::CalcGuidFromName("TimberBarricade"),
                                                          Persistence::PersistenceType::Health);
    }
    Combat::Health* health = nullptr;
};

TEST_F(PuzzleDestroyWorkTest, IsRefusedWithoutAnId) {
    Load(false);
    DestroyPuzzle(false)->SetTutorialId(nullptr);
    // StartLevel reports the refusal in the log and does not throw, so the capture has to exist
    // before it runs.
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Puzzle work 'Break' of puzzle 'Puzzle' has no PuzzleTutorialView.Id"));
    EXPECT_TRUE(world->GetObjects<PuzzleFlow>().empty());
}

TEST_F(PuzzleDestroyWorkTest, CompletesAtZeroHealthOnly) {
    Load(false);
    auto* work = DestroyPuzzle(false);
    StartLevel();
    // 0.5 of 100 is nearly broken, but the work must not round it down to zero.
    health->HealthProp().SetValue(0.5f);
    loop.Step(3);
    EXPECT_FALSE(work->IsDone()) << "0.5 is not broken";
    health->HealthProp().SetValue(0.0f);
    loop.Step(2);
    EXPECT_TRUE(work->IsDone());
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(PuzzleDestroyWorkTest, ARestartWithTheDoneFlagForcesZero) {
    Load(false);
    // The work is saved as done while the health is not persisted, so the barricade would start
    // whole at 100. The work has to bring it to 0 to match its own record.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PuzzleWorkPersistentComponent>(*level, *WorkId("Break"))
        ->SetValue(true);
    DestroyPuzzle(false);
    StartLevel();
    EXPECT_FLOAT_EQ(health->HealthProp().Value(), 0.0f);
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(PuzzleDestroyWorkTest, TheResetRemovesTheHealthRecordKeyedByTheName) {
    Load(false);
    // With persistence on, 100 damage against 100 health leaves a saved record for the reset to
    // remove.
    DestroyPuzzle(true);
    StartLevel();
    health->ApplyDamage(nullptr, 100.0f);
    loop.Step(2);
    ASSERT_TRUE(puzzle->IsSolved());
    ASSERT_TRUE(Has(HealthRecord()));
    puzzle->ClearPersistence();
    EXPECT_FALSE(Has(HealthRecord()));
    EXPECT_FALSE(Has(*puzzle->Id()));
    EXPECT_FALSE(Has(*WorkId("Break")));

    // If the health record had stayed behind, the barricade would come back broken instead of at
    // the configured 100.
    Rebuild();
    DestroyPuzzle(true);
    StartLevel();
    EXPECT_FLOAT_EQ(health->HealthProp().Value(), 100.0f) << "back at full health";
    EXPECT_FALSE(puzzle->IsSolved());
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
