/*
 * Puts a zone and two buildings into a registry and checks when the objects under the zone's root
 * are taken out of the registry and when they come back. Each test builds a ZoneLevel, calls
 * Start, then changes a building's state through Set and reads two results: the journal of
 * lifecycle calls and the registry's contents. The last test skips Start, because it expects the
 * zone's own init to throw. Journal checks take a mark before the change, so entries from the
 * start-up don't count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/interaction/zones/ZoneFlow.h"
#include "game/world/IUnlockBuilding.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::ZoneFlow;
using World::UnlockBuildingStates;
using Journal = std::vector<std::string>;

/// An unlock building whose state the test sets.
class ScriptedBuilding : public World::WorldObjectFlow, public World::IUnlockBuilding {
public:
    explicit ScriptedBuilding(UnlockBuildingStates state) : _state(state) {}

    // The qualified call answers with the id that WorldObjectFlow holds, and without it the
    // override would call itself.
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return WorldObjectFlow::Id(); }
    const Engine::IReadOnlyReactiveProperty<UnlockBuildingStates>& UnlockState() const override { return _state; }
    void Set(UnlockBuildingStates state) { _state.SetValue(state); }

private:
    Engine::ReactiveProperty<UnlockBuildingStates> _state;
};

/// A zone over "ZoneRoot" holding A (order 5), B (0) and C (-1), opened by two buildings.
struct ZoneLevel : RegistryLevel {
    ScriptedBuilding* first = nullptr;
    ScriptedBuilding* second = nullptr;
    ZoneFlow* zone = nullptr;
    // Member initialisers run in declaration order after the base is built, so root exists here
    // and zoneRoot exists before A, B and C are placed under it.
    Engine::GameObject* zoneRoot = root->CreateChild("ZoneRoot");
    // A, B and C are made in the reverse of their Order, so a journal that reads C, B, A can't
    // come from creation order.
    JournalFlow* a = MakeFlow("A", 5, NewId(), zoneRoot);
    JournalFlow* b = MakeFlow("B", 0, NewId(), zoneRoot);
    JournalFlow* c = MakeFlow("C", -1, NewId(), zoneRoot);

    ZoneLevel(UnlockBuildingStates firstState, UnlockBuildingStates secondState) {
        first = MakeObject<ScriptedBuilding>(root, "First", NewId(), firstState);
        second = MakeObject<ScriptedBuilding>(root, "Second", NewId(), secondState);
        zone = MakeObject<ZoneFlow>(root, "Zone", NewId());
        // The root and the building list are set before any test starts the registry, because the
        // zone's init already checks the list.
        zone->SetRootObjects(zoneRoot);
        zone->SetUnlockBuildingFlows({first, second});
    }
    void Start() {
        registry->Init();
        registry->Run();
    }
    /// The journal from now on.
    Journal Since(size_t mark) const { return Journal(journal.begin() + static_cast<std::ptrdiff_t>(mark), journal.end()); }
    // The answers stand in the order A, B, C, so {true, false, true} means that only B is out.
    std::vector<bool> Added() const {
        return {registry->Contains(*a), registry->Contains(*b), registry->Contains(*c)};
    }
};

// On removal each object is stopped and cleared before the next one is touched.
const Journal kRemovedInOrder{"C.OnStop", "C.OnClear", "B.OnStop", "B.OnClear", "A.OnStop", "A.OnClear"};
// On the unlock every OnInit comes before the first OnRunAsync, so an object that runs can count
// on the others being initialised.
const Journal kUnlockedInOrder{"C.OnInit", "B.OnInit", "A.OnInit", "C.OnRunAsync", "B.OnRunAsync", "A.OnRunAsync"};

struct RunCompletionCase {
    const char* name;
    UnlockBuildingStates first;
    UnlockBuildingStates second;
    // The expected outcome: true when neither state is Unlocked.
    bool locked;
};

class ZoneRunCompletionTest : public ::testing::TestWithParam<RunCompletionCase> {};

TEST_P(ZoneRunCompletionTest, LocksOnlyWhenNoBuildingIsUnlocked) {
    const RunCompletionCase& p = GetParam();
    ZoneLevel level(p.first, p.second);
    level.Start();
    EXPECT_EQ(level.Added(), std::vector<bool>(3, !p.locked));
    // An open zone has no removals to compare. For a locked one only the last six entries matter,
    // two for each of the three objects, and the earlier ones belong to the start-up.
    if (p.locked) {
        // The removals came last in Run, in stable Order: -1, 0, 5.
        const Journal tail(level.journal.end() - 6, level.journal.end());
        EXPECT_EQ(tail, kRemovedInOrder);
        EXPECT_TRUE(level.zoneRoot->ActiveSelf()) << "the objects stay in the scene";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zone, ZoneRunCompletionTest,
    ::testing::Values(RunCompletionCase{"OneAlreadyUnlocked", UnlockBuildingStates::Claim, UnlockBuildingStates::Unlocked, false},
                      RunCompletionCase{"IdleAndProgress", UnlockBuildingStates::Idle, UnlockBuildingStates::Progress, true},
                      RunCompletionCase{"BothClaim", UnlockBuildingStates::Claim, UnlockBuildingStates::Claim, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneFlow, TheFirstUnlockReaddsAndRunsTheObjectsInOrderAndTheSecondChangesNothing) {
    ZoneLevel level(UnlockBuildingStates::Idle, UnlockBuildingStates::Progress);
    level.Start();
    // Claim is a change of state too, so this shows that the zone looks at the new value and not
    // merely at the notification.
    level.second->Set(UnlockBuildingStates::Claim);
    EXPECT_EQ(level.Added(), std::vector<bool>(3, false)) << "only Unlocked opens the zone";

    const size_t mark = level.journal.size();
    level.second->Set(UnlockBuildingStates::Unlocked);
    EXPECT_EQ(level.Since(mark), kUnlockedInOrder);
    EXPECT_EQ(level.Added(), std::vector<bool>(3, true));

    // The mark is still the one from before the first unlock, so a second round of inits or runs
    // would make the journal longer than the expected six entries.
    level.first->Set(UnlockBuildingStates::Unlocked);
    EXPECT_EQ(level.Since(mark), kUnlockedInOrder);
}

TEST(ZoneFlow, AnObjectInactiveAtTheUnlockIsNeitherReaddedNorRun) {
    ZoneLevel level(UnlockBuildingStates::Idle, UnlockBuildingStates::Idle);
    level.Start();
    // B is switched off after Start, when the locked zone has already taken it out along with A
    // and C.
    level.b->GetGameObject()->SetActive(false);
    const size_t mark = level.journal.size();
    level.first->Set(UnlockBuildingStates::Unlocked);
    EXPECT_EQ(level.Since(mark), (Journal{"C.OnInit", "A.OnInit", "C.OnRunAsync", "A.OnRunAsync"}));
    EXPECT_EQ(level.Added(), (std::vector<bool>{true, false, true}));
}

TEST(ZoneFlow, AStopBeforeTheUnlockDropsIt) {
    ZoneLevel level(UnlockBuildingStates::Idle, UnlockBuildingStates::Idle);
    level.Start();
    // Stopping the zone by its id leaves the building alive, so the later state change still
    // happens but must no longer reach the objects.
    level.registry->StopObject(*level.zone->Id());
    const size_t mark = level.journal.size();
    level.first->Set(UnlockBuildingStates::Unlocked);
    EXPECT_EQ(level.Since(mark), Journal{});
    EXPECT_EQ(level.Added(), std::vector<bool>(3, false));
}

TEST(ZoneFlow, AListedObjectThatIsNoUnlockBuildingFailsTheZonesInitWithItsName) {
    ZoneLevel level(UnlockBuildingStates::Idle, UnlockBuildingStates::Idle);
    // A is a JournalFlow and not an IUnlockBuilding. The setter accepts it, and the error appears
    // only when the zone is added.
    level.zone->SetUnlockBuildingFlows({level.first, level.a});
    try {
        level.registry->AddObject(*level.zone);
        // FAIL returns from the test, so the check after the catch runs only when the exception
        // was thrown.
        FAIL() << "expected the init to fail";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Zone 'Zone' lists 'A', which is not an unlock building.");
    }
    // A zone whose init threw must not stay registered.
    EXPECT_FALSE(level.registry->Contains(*level.zone));
}

} // namespace
} // namespace Tarnvale::Testing
