/*
 * Collects pickups in a small simulated level and checks what the collect leaves behind. A test
 * builds a PickupLevel, adds a running player and pickup, teleports the player into the trigger
 * and steps the loop, since the payout is the loop's work and not the teleport's. It then compares
 * the feedback journal, the ledger changes, the weapons taken and the persisted collected flag
 * with what is expected. Other tests cover rows that throw, a pickup rebuilt under the same id,
 * the cheat payout, the spin, a missing config, the trigger flag on its own and allocations per
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "tests/game/player/PickupTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

const glm::vec3 kPickupAt{6, 0, 0};
// The toast is expected five units above the pickup at (6,0,0), while the finds screens are given
// the pickup's own position.
const std::string kToastAt = "(6,5,0)";
// The order matters, as journals are compared entry by entry: the sound is asked for before the
// effect.
const std::string kSoundAndVfx[] = {"sound Collect", "vfx CollectBurst at agent"};

// Takes the journal by value, so the parameter's own list stays as it was. The two entries go
// last, which pins that the rows are shown before the collect sound and effect.
Journal WithCollect(Journal calls) {
    calls.insert(calls.end(), std::begin(kSoundAndVfx), std::end(kSoundAndVfx));
    return calls;
}

// One rewards config and all that it should leave behind. A weapon or equipment row has no line in
// changes, because only consumables reach the ledger.
struct RewardCase {
    const char* name;
    const char* rewards;
    Journal calls;   // before the collect sound and effect
    Journal changes; // of the ledger
    std::vector<std::string> weapons;
};

class PickupRewardsTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(PickupRewardsTest, TheFirstStayInTheTriggerPaysEveryRowOnce) {
    const RewardCase& p = GetParam();
    PickupLevel level;
    RecordingWeaponAgent* agent = nullptr;
    // The callback puts a weapon agent on the player's object and keeps its pointer, so the test
    // can read afterwards which weapons were given.
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0}, [&](Engine::GameObject* object) {
        agent = object->AddComponent<RecordingWeaponAgent>();
    });
    Pickup::PickupFlow* pickup = level.AddRunningPickup("Pile", kPickupAt, p.rewards);
    // The player stands at x 0 and the trigger box spans x 5 to 7, so these steps must show
    // nothing. A payout on creation would be caught here.
    level.loop.Step(2);
    ASSERT_TRUE(level.feedback->calls.empty());

    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    // Many fixed steps inside the trigger.
    level.loop.Step(60);

    // The whole journal is compared, so a second payout during the 60 steps would add entries and
    // fail the test.
    EXPECT_EQ(level.feedback->calls, WithCollect(p.calls));
    EXPECT_EQ(level.changes, p.changes);
    EXPECT_EQ(agent->weapons, p.weapons);
    EXPECT_TRUE(PickupLevel::Collected(*pickup));
    EXPECT_FALSE(pickup->IsInited()) << "a collected pickup clears itself";
}

// The collect sound and effect are expected in each case, even with no rows or with the unknown
// Boots, because WithCollect appends them to whatever the case lists. Helmet appears twice: its
// level change gives the icon toast, and the agent, which knows the name, takes it as well. A row
// with a Chance of -1 and a row with no Chance both pay.
INSTANTIATE_TEST_SUITE_P(
    Rows, PickupRewardsTest,
    ::testing::Values(
        RewardCase{"ConsumableAndWeapon",
                   R"([{"Name": "Wood", "Amount": 10, "Chance": -1}, {"Name": "Axe", "Amount": 1, "Chance": -1}])",
                   {"toast Wood 10 " + kToastAt, "icon Icon_Axe_1 1 " + kToastAt},
                   {"10 from Pile/Pickup"},
                   {"Axe"}},
        RewardCase{"FindWithAClipOpensTheVideo", R"([{"Name": "Tape", "Amount": 1}])",
                   {"toast Tape 1 " + kToastAt, "findsVideo Tape 2 level (6,0,0)"}, {"1 from Pile/Pickup"}, {}},
        RewardCase{"FindWithoutAClipOpensThePicture", R"([{"Name": "Form", "Amount": 1}])",
                   {"toast Form 1 " + kToastAt, "finds Form 2 level (6,0,0)"}, {"1 from Pile/Pickup"}, {}},
        RewardCase{"KnownEquipmentIsAlsoOfferedToTheWeapons", R"([{"Name": "Helmet", "Amount": 1}])",
                   {"icon Icon_Helmet_1 1 " + kToastAt}, {}, {"Helmet"}},
        RewardCase{"UnknownEquipmentGivesNothing", R"([{"Name": "Boots", "Amount": 1}])", {}, {}, {}},
        RewardCase{"NoRows", R"([])", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickupFaults, AFailingRowIsLoggedAndTheLaterRowsAndTheFlagStillHappen) {
    PickupLevel level;
    Tarnvale::Testing::LogCapture log;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    // Only the Wood row has the amount 10, so its toast throws while Coins with 7 and Tape with 1
    // go through.
    level.feedback->toastThrowsOnAmount = 10;
    Pickup::PickupFlow* pickup = level.AddRunningPickup(
        "Pile", kPickupAt, R"([{"Name": "Wood", "Amount": 10}, {"Name": "Coins", "Amount": 7}, {"Name": "Tape", "Amount": 1}])");
    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(30);

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pickup 'Pile' failed to give 'Wood': toast pool is empty"));
    // Wood is in the ledger too: the throwing toast costs the row its display, not its payment.
    EXPECT_EQ(level.changes, (Journal{"10 from Pile/Pickup", "7 from Pile/Pickup", "1 from Pile/Pickup"}));
    EXPECT_TRUE(PickupLevel::Collected(*pickup));

    // Out and in again: nothing is paid twice.
    player->Motion()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The steps on each side of the return let the loop run with the player outside and then
    // inside again, so this is a real second entry.
    level.loop.Step(10);
    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(10);
    EXPECT_EQ(level.Amount("Wood"), 10);
    EXPECT_EQ(level.Amount("Coins"), 7);
}

TEST(PickupFaults, AThrowingCollectSoundStillPlaysTheEffectAndSetsTheFlag) {
    PickupLevel level;
    Tarnvale::Testing::LogCapture log;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    level.feedback->soundThrows = true;
    Pickup::PickupFlow* pickup = level.AddRunningPickup("Pile", kPickupAt, R"([{"Name": "Wood", "Amount": 10}])");
    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(30);

    // The sound has no entry because the recorder throws before it writes one. The effect after it
    // must still be there.
    EXPECT_EQ(level.feedback->calls, (Journal{"toast Wood 10 " + kToastAt, "vfx CollectBurst at agent"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pickup 'Pile' collect sound: No audio source for sound: Collect"));
    EXPECT_TRUE(PickupLevel::Collected(*pickup));
    EXPECT_EQ(level.Amount("Wood"), 10);
}

TEST(PickupLife, ACollectedPickupMadeAgainClearsAsItRunsAndItsSkinGoesBackToThePool) {
    PickupLevel level;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    // Both pickups in this test share this id, which is what ties the second one to the flag saved
    // by the first.
    auto id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    Pickup::PickupFlow* first = level.AddRunningPickup("Pile", kPickupAt, R"([{"Name": "Wood", "Amount": 10}])", id);
    auto* firstView = first->GetGameObject()->GetComponent<Pickup::PickupView>();
    level.loop.Step(1);
    Engine::GameObject* skin = firstView->Skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->ActiveInHierarchy());
    EXPECT_EQ(skin->GetTransform()->Parent()->GetGameObject()->Name(), "SkinRoot");
    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(30);
    ASSERT_TRUE(PickupLevel::Collected(*first));
    EXPECT_EQ(firstView->Skin(), nullptr);
    EXPECT_FALSE(skin->ActiveSelf()) << "the skin went back to the pool";

    // The same pickup in the next game: its flag is read from the level storage.
    player->Motion()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0));
    level.loop.Step(5);
    Engine::GameObject::Destroy(first->GetGameObject());
    level.loop.Step(1);
    // Built by hand instead of through AddRunningPickup, so that the view can be fetched before
    // the run starts.
    Pickup::PickupFlow* again = level.MakePickup("PileAgain", kPickupAt, R"([{"Name": "Wood", "Amount": 10}])", id);
    level.registry->AddObject(*again);
    auto* againView = again->GetGameObject()->GetComponent<Pickup::PickupView>();
    again->RunAsync().Forget();
    // No step lies between the run and this check, so the clearing has to happen inside the
    // RunAsync call itself.
    EXPECT_FALSE(again->IsInited()) << "cleared as soon as it runs";
    EXPECT_EQ(againView->Skin(), nullptr);
    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(30);
    EXPECT_EQ(level.Amount("Wood"), 10);
    // The three entries are one toast, one sound and one effect.
    EXPECT_EQ(level.feedback->calls.size(), 3u) << "only the first collect showed anything";
}

TEST(PickupLife, CheatRewardPaysAndLeavesThePickupCollectable) {
    PickupLevel level;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    Pickup::PickupFlow* pickup = level.AddRunningPickup("Pile", kPickupAt, R"([{"Name": "Wood", "Amount": 10}])");
    auto* agent = player->GetGameObject()->GetComponent<PlayerInteraction>();
    // Called directly, with no trigger and no step. It pays and shows the toast but leaves out the
    // collect sound, the effect and the flag, so the later walk into the trigger pays another 10
    // and makes 20.
    pickup->CheatReward(*agent);
    EXPECT_EQ(level.Amount("Wood"), 10);
    EXPECT_EQ(level.feedback->calls, (Journal{"toast Wood 10 " + kToastAt}));
    EXPECT_FALSE(PickupLevel::Collected(*pickup));
    EXPECT_TRUE(pickup->IsInited());

    player->Motion()->Teleport(kPickupAt, glm::quat(1, 0, 0, 0));
    level.loop.Step(30);
    EXPECT_EQ(level.Amount("Wood"), 20);
    EXPECT_TRUE(PickupLevel::Collected(*pickup));
}

TEST(PickupLife, TheSkinTurnsByItsSpeedEveryFrame) {
    PickupLevel level;
    Pickup::PickupFlow* pickup = level.AddRunningPickup("Pile", kPickupAt, R"([{"Name": "Wood", "Amount": 10}])");
    Engine::Transform* root = pickup->GetTransform()->Find("SkinRoot");
    ASSERT_NE(root, nullptr);
    level.loop.Step(10);
    // Turning the forward axis and taking atan2 of x over z gives the angle about the vertical
    // axis, which is 0 while the root faces +z.
    const glm::vec3 forward = root->Rotation() * glm::vec3(0, 0, 1);
    // 3 degrees per frame: eleven turns (the first at the run) of 3 degrees, whatever the frame time.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 33.0f, 0.01f);
}

TEST(PickupConfigs, AMissingConfigFailsTheInitByItsId) {
    PickupLevel level;
    Pickup::PickupFlow* pickup = level.MakePickup("Pile", kPickupAt, "[]");
    // MakePickup has just written this record under "Pickup_" plus the name. Erasing it before
    // AddObject makes the lookup fail during registration, where the exception is expected.
    level.configs->records.erase("Pickup_Pile");
    try {
        level.registry->AddObject(*pickup);
        FAIL() << "expected a failure";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Pickup_Pile");
    }
}

TEST(OneTimePickupTrigger, IsOnTriggerOnlyFromTheEnterToTheLeaveOrTheCancel) {
    PickupLevel level;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    auto* agent = player->GetGameObject()->GetComponent<PlayerInteraction>();
    Engine::GameObject* object = level.root->CreateChild("Offer");
    auto* trigger = object->AddComponent<Pickup::OneTimePickupTrigger>();
    // Both passes use the same trigger, so the second also shows that it can be entered again
    // after a leave.
    for (bool cancel : {false, true}) {
        trigger->EnterInteract(*agent);
        EXPECT_TRUE(trigger->IsOnTrigger());
        if (cancel)
            trigger->CancelInteract(*agent);
        else
            trigger->ExitInteract(*agent);
        EXPECT_FALSE(trigger->IsOnTrigger()) << (cancel ? "after a cancel" : "after the leave");
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

TEST(PickupPerFrame, FiftySpinningPickupsAllocateNothing) {
    PickupLevel level;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    std::vector<Pickup::PickupFlow*> pickups;
    // Lays out ten columns and five rows, 4 units apart: index 0 is at (-18,0,6) and index 49 at
    // (18,0,22). The boxes are 2 units wide, so neighbours do not overlap.
    for (int i = 0; i < 50; ++i)
        pickups.push_back(level.AddRunningPickup("Pile" + std::to_string(i), {float(i % 10) * 4.0f - 18.0f, 0, float(i / 10) * 4.0f + 6.0f},
                                                 R"([{"Name": "Wood", "Amount": 1}])"));
    level.loop.Step(5);
    // One pickup is collected before the measurement, which leaves 49 spinning and puts the
    // collect's own allocations outside the count.
    player->Motion()->Teleport(pickups[0]->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
    level.loop.Step(10);
    ASSERT_EQ(level.Amount("Wood"), 1);
    player->Motion()->Teleport({0, 0, -30}, glm::quat(1, 0, 0, 0));
    // The collect's save is written first.
    level.loop.Step(10);
    level.Settle();
    level.loop.Step(30);
    Tarnvale::Testing::AllocationCounter counter;
    level.loop.Step(60);
    // Read before any expectation runs, so that nothing the test framework allocates is counted.
    const auto count = counter.Count();
    if (Tarnvale::Testing::AllocationCounter::IsCounting()) {
        EXPECT_EQ(count, 0u) << "60 frames of 49 spins";
    }
    EXPECT_EQ(level.Amount("Wood"), 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing
