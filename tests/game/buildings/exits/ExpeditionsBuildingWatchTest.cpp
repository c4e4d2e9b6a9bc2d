/*
 * Checks when a building's unlock run moves from Claim to Unlocked, given the saved state of the
 * world objects its expedition group requires. The fixture builds one building and binds a fake
 * group provider. A test fills in the requirements, calls Run and then steps the frame loop,
 * counting frames until the flow reports Unlocked. Requirements are written to the level's
 * persistence before the run or changed while it is under way, so both the first look and the
 * later ones are covered.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/buildings/exits/UnlockExpeditionsBuildingView.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using States = UnlockBuildingStates;

/// One group at most, on the building under test.
class FakeBuildingExpeditions : public IBuildingExpeditions {
public:
    bool hasGroup = true;
    std::vector<std::shared_ptr<World::WorldObjectId>> requirements;
    // The group name and the requirements hang on the same flag, so a case without a group hides
    // its requirements even when the list is filled.
    std::string GroupNameOfBuilding(const World::WorldObjectId&) const override { return hasGroup ? "Mines" : ""; }
    std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIdsOfBuilding(const World::WorldObjectId&) const override {
        return hasGroup ? requirements : std::vector<std::shared_ptr<World::WorldObjectId>>{};
    }
    bool IsExpedition() const override { return false; }
    void ClearAllExpeditions() override {}
};

/// How a requirement's saved object stands when the run starts.
enum class Saved { None, Claim, Unlocked, Rescued, NotRescued, Neither };

struct WatchCase {
    const char* name;
    bool group;
    std::vector<Saved> requirements;
    /// Frames after the run until Unlocked; -1: still Claim after 20 frames.
    int frames;
};

class ExpeditionsBuildingFixture : public BuildingsFixture {
protected:
    ExpeditionsBuildingFixture() {
        // A zero duration keeps countdown time out of the frame counts that the cases expect.
        configs->records["Garage"] = nlohmann::json::parse(R"({"UnlockDuration": 0})");
        container->Bind<IBuildingExpeditions>().FromInstance(std::static_pointer_cast<IBuildingExpeditions>(expeditions));
        flow = MakeBuilding("Garage", "Garage");
        view = flow->GetGameObject()->AddComponent<UnlockExpeditionsBuildingView>();
        view->SetGasolineId(consumables->Data().GetData("Wood")->Id());
    }
    // The subscription's callback writes to seen through this, so it is disposed first and state
    // changes made by Clear are not recorded. It is null when a test never called Run.
    ~ExpeditionsBuildingFixture() override {
        if (subscription)
            subscription->Dispose();
        flow->Clear();
    }

    // Each call makes a new guid, so requirements never share a saved object. None leaves the
    // level without an entry for the id, which is different from Neither, where the object exists
    // but carries no component that could tell whether it is met.
    std::shared_ptr<World::WorldObjectId> Requirement(Saved saved) {
        auto id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        using namespace Persistence;
        switch (saved) {
        case Saved::None:
            break;
        case Saved::Claim:
        case Saved::Unlocked:
            PersistenceServiceExtension::GetOrAddComponent<UnlockBuildingStatePersistentComponent>(*level, *id)->SetValue(
                saved == Saved::Claim ? States::Claim : States::Unlocked);
            break;
        case Saved::Rescued:
        case Saved::NotRescued:
            PersistenceServiceExtension::GetOrAddComponent<SurvivorPersistentComponent>(*level, *id)->IsUnlocked =
                saved == Saved::Rescued;
            break;
        case Saved::Neither:
            level->Create(*id);
            break;
        }
        return id;
    }
    // Requirements must be set before this call. The subscription comes last, so seen begins with
    // the state held once RunAsync has first returned.
    void Run() {
        flow->Init(*container);
        run = flow->RunAsync();
        subscription = flow->StateProperty().AsObservable().Subscribe([this](const States& state) { seen.push_back(state); });
    }
    /// Frames stepped until Unlocked, or -1 after `limit`.
    int FramesToUnlocked(int limit = 20) {
        // The step comes before the check, so the smallest result is 1, also for a flow that was
        // Unlocked before the first step.
        for (int frame = 1; frame <= limit; ++frame) {
            loop.Step(1);
            if (flow->GetState() == States::Unlocked)
                return frame;
        }
        return -1;
    }

    std::shared_ptr<FakeBuildingExpeditions> expeditions = std::make_shared<FakeBuildingExpeditions>();
    UnlockBuildingFlow* flow = nullptr;
    UnlockExpeditionsBuildingView* view = nullptr;
    Engine::Task<> run;
    std::vector<States> seen;
    Engine::DisposablePtr subscription;
};

class ExpeditionsBuildingWatchTest : public ExpeditionsBuildingFixture, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(ExpeditionsBuildingWatchTest, UnlocksOnceEveryRequirementIsMet) {
    const WatchCase& c = GetParam();
    expeditions->hasGroup = c.group;
    for (Saved saved : c.requirements)
        expeditions->requirements.push_back(Requirement(saved));
    Run();
    // No frame has been stepped yet, so the run has to reach Claim within the Run call itself.
    EXPECT_EQ(flow->GetState(), States::Claim) << "the run passes through Claim";
    EXPECT_EQ(FramesToUnlocked(), c.frames);
}

// Met requirements cost one frame each: Unlocked, None and Rescued together give 3. An empty list
// still takes 1 frame. An id that was never saved counts as met, while a saved object with neither
// component holds the building in Claim.
INSTANTIATE_TEST_SUITE_P(
    Requirements, ExpeditionsBuildingWatchTest,
    ::testing::Values(WatchCase{"NoGroup", false, {Saved::Claim}, 1}, WatchCase{"NoRequirements", true, {}, 1},
                      WatchCase{"NeverSaved", true, {Saved::None}, 1},
                      WatchCase{"UnlockableInClaim", true, {Saved::Claim}, -1},
                      WatchCase{"UnlockableUnlocked", true, {Saved::Unlocked}, 1},
                      WatchCase{"SurvivorRescued", true, {Saved::Rescued}, 1},
                      WatchCase{"SurvivorNotRescued", true, {Saved::NotRescued}, -1},
                      WatchCase{"NeitherComponent", true, {Saved::Neither}, -1},
                      WatchCase{"OneFramePerRequirement", true, {Saved::Unlocked, Saved::None, Saved::Rescued}, 3},
                      WatchCase{"ALaterOneUnmet", true, {Saved::Unlocked, Saved::Claim}, -1}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// Five frames pass with the requirement in Claim and give -1. The same saved component is then set
// to Unlocked, and the count starts again from 1 on the next step.
TEST_F(ExpeditionsBuildingFixture, ARequirementMetLaterUnlocksOnTheNextFrame) {
    auto pump = Requirement(Saved::Claim);
    expeditions->requirements = {pump};
    Run();
    EXPECT_EQ(FramesToUnlocked(5), -1);
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::UnlockBuildingStatePersistentComponent>(*level, *pump)
        ->SetValue(States::Unlocked);
    EXPECT_EQ(FramesToUnlocked(), 1);
}

// The first Init, SetState and Clear leave a saved Unlocked for Run to find. The requirement is
// unmet on purpose: if the watch decided the state, the building would be held in Claim.
TEST_F(ExpeditionsBuildingFixture, ABuildingAlreadyUnlockedStaysSoWithoutPassingThroughClaim) {
    expeditions->requirements = {Requirement(Saved::Claim)};
    flow->Init(*container);
    flow->SetState(States::Unlocked);
    flow->Clear();
    Run();
    loop.Step(5);
    EXPECT_EQ(flow->GetState(), States::Unlocked);
    EXPECT_EQ(seen, std::vector<States>{States::Unlocked});
}

// The unmet requirement keeps the watch busy until Clear. The fixture's destructor clears the flow
// once more, so Clear has to bear being called twice.
TEST_F(ExpeditionsBuildingFixture, ClearEndsTheWatch) {
    expeditions->requirements = {Requirement(Saved::Claim)};
    Run();
    loop.Step(2);
    flow->Clear();
    loop.Step(2);
    EXPECT_EQ(view->WatchedRequirement(), 0u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
