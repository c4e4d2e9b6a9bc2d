/*
 * Checks the speed-up and shield boosters, which are offered as pickups in the level. A booster
 * shows one pickup at a time, the nearest free one; taking it starts the boost or gives the
 * shield, and an untaken one hides after its time. An inactive time then has to pass before the
 * next choice. Most tests start the service without running it, place pickups, call Run and play a
 * few frames, so that the first choice is made with the pickups present.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPickupView.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/agents/InteractionBase.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "tests/game/buildings/boosters/BoostersFixture.h"
#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

class PickupBoostersTest : public BoostersFixture {
protected:
    SpeedUpPickupFlow* Speed(const char* name, float x) {
        return MakePickup<SpeedUpPickupFlow, SpeedUpPickupInteractable>(name, {x, 0, 0});
    }
    ShieldPickupFlow* ShieldPickup(const char* name, float x) {
        return MakePickup<ShieldPickupFlow, ShieldPickupInteractable>(name, {x, 0, 0});
    }
    /// Takes the booster at the shown pickup as the popup's button does.
    static void Take(BoosterPickupFlowBase* pickup) {
        // The first-time flag and the speed multiplier have changed by the time Take returns,
        // while observers and the player's shield follow in the next frame.
        pickup->Booster()->ActiveBooster();
        pickup->SetIsUsed(true);
    }
    SpeedUpBooster& SpeedBooster() { return service->SpeedUpBooster(); }
    ShieldBooster& Shield() { return service->ShieldBooster(); }
};

TEST_F(PickupBoostersTest, OnlyTheFirstTakeOfEachBoosterIsFree) {
    // Pickups find the service through the container, so it has to exist before they are made; Run
    // is held back until both are placed.
    StartLevel(true, false);
    auto* speed = Speed("Speed", 3);
    auto* shield = ShieldPickup("Shield", 3);
    service->Run();
    Play(0.2);
    for (BoosterPickupFlowBase* pickup : {static_cast<BoosterPickupFlowBase*>(speed), static_cast<BoosterPickupFlowBase*>(shield)}) {
        IBooster& booster = *pickup->Booster();
        EXPECT_TRUE(booster.IsFirstTime());
        EXPECT_EQ(booster.Price().Name, "Crystals");
        EXPECT_EQ(booster.Price().Amount, 1);
        Take(pickup);
        EXPECT_FALSE(booster.IsFirstTime());
    }
    EXPECT_EQ(SpeedBooster().AdsLocation(), "speed_up_booster");
    EXPECT_EQ(Shield().AdsLocation(), "shield_booster");
    EXPECT_EQ(SpeedBooster().BoosterLabel().second, "Speed Up");
    EXPECT_EQ(Shield().BoosterLabel().second, "Shield");
}

TEST_F(PickupBoostersTest, ASpeedBoostRunsItsTimeAndTheNextPickupFollowsTheInactiveTime) {
    StartLevel(true, false);
    auto* near = Speed("Near", 2);
    auto* far = Speed("Far", 30);
    service->Run();
    std::vector<bool> boosted;
    auto subscription = SpeedBooster().OnSpeedUpBoostedAsObservable().Subscribe([&](bool v) { boosted.push_back(v); });
    Play(0.2);
    ASSERT_EQ(SpeedBooster().ShownPickup(), near);
    EXPECT_TRUE(near->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(far->GetGameObject()->ActiveSelf());
    // From x = 40, Far at 30 is 10 away and Near at 2 is 38 away, so the next choice will fall on
    // Far.
    player->position = {40, 0, 0}; // walking away keeps the chosen pickup
    Play(1);
    EXPECT_EQ(SpeedBooster().ShownPickup(), near);
    Take(near);
    EXPECT_FLOAT_EQ(SpeedBooster().GetSpeedBoost(), 1.5f);
    EXPECT_FLOAT_EQ(service->GetSpeedBoost(), 1.5f);
    EXPECT_TRUE(boosted.empty());
    Play(0.1);
    EXPECT_EQ(boosted, std::vector<bool>{true});
    EXPECT_FALSE(near->GetGameObject()->ActiveSelf());
    // 29.6 s into the boost, still short of UsageTime; the 0.6 s further down reaches 30.2 s and
    // ends it.
    Play(29.5);
    EXPECT_TRUE(SpeedBooster().IsSpeedBoosted());
    EXPECT_EQ(SpeedBooster().ShownPickup(), nullptr);
    Play(0.6);
    EXPECT_EQ(boosted, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(SpeedBooster().GetSpeedBoost(), 1.0f);
    // The 90 s inactive time counts from the end of the boost: 119.7 s after the take is too
    // early, 120.4 s is late enough.
    Play(89.5);
    EXPECT_EQ(SpeedBooster().ShownPickup(), nullptr);
    Play(0.7);
    EXPECT_EQ(SpeedBooster().ShownPickup(), far); // nearest to where the player stands now
    subscription->Dispose();
}

TEST_F(PickupBoostersTest, AnUntakenPickupHidesAndTheNearestShowsAfterTheInactiveTime) {
    StartLevel(true, false);
    auto* a = Speed("A", 2);
    auto* b = Speed("B", 8);
    service->Run();
    Play(0.2);
    ASSERT_EQ(SpeedBooster().ShownPickup(), a);
    // 19.7 s after the start the pickup still shows; at 20.2 s PickUpDisableTime has passed and it
    // hides.
    Play(19.5);
    EXPECT_EQ(SpeedBooster().ShownPickup(), a);
    Play(0.5);
    EXPECT_EQ(SpeedBooster().ShownPickup(), nullptr);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    // At x = 9, B is 1 away and A is 7 away, so the next choice changes sides.
    player->position = {9, 0, 0};
    Play(89.5);
    EXPECT_EQ(SpeedBooster().ShownPickup(), nullptr);
    Play(0.7);
    EXPECT_EQ(SpeedBooster().ShownPickup(), b);
}

TEST_F(PickupBoostersTest, EqualDistancesTakeTheEarlierPickup) {
    StartLevel(true, false);
    // Both stand 5 from the player at the origin, on opposite sides, so the order in which they
    // were added decides.
    auto* first = Speed("First", 5);
    Speed("Second", -5);
    service->Run();
    Play(0.2);
    EXPECT_EQ(SpeedBooster().ShownPickup(), first);
}

/// A pickup zone whose interaction lasts until it is cancelled: it holds its agent meanwhile.
class HoldingPickupInteractable final : public Interaction::InteractableBase {
protected:
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) override {
        // The loop has no exit of its own; cancelling the token ends it at a Yield, and with it
        // the hold on the agent.
        for (;;)
            co_await Engine::Yield(ct);
    }
};

// A bare agent to occupy a pickup zone: it stands still, carries no weapon and uses its own
// transform as the anchor.
class PickupAgent final : public Interaction::InteractionBase, public Interaction::IPlayerInteractAgent {
public:
    bool IsMoving() const override { return false; }
    Engine::Transform* ConsumablesOutAnchor() const override { return GetTransform(); }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

TEST_F(PickupBoostersTest, APickupWhoseZoneHoldsAnAgentIsSkippedUntilItLetsGo) {
    StartLevel(true, false);
    auto* held = MakePickup<SpeedUpPickupFlow, HoldingPickupInteractable>("Held", {2, 0, 0});
    auto* other = Speed("Other", 8);
    auto* agent = root->CreateChild("Agent")->AddComponent<PickupAgent>();
    Engine::CancellationTokenSource hold;
    // The agent is in the zone as soon as the call returns, with no frame played, so Run makes its
    // first choice with the nearer pickup already held.
    auto body = held->Interactable()->InteractAsync(*agent, hold.Token());
    ASSERT_TRUE(held->Interactable()->HasAgent());
    service->Run();
    Play(0.2);
    EXPECT_EQ(SpeedBooster().ShownPickup(), other);
    // Once let go, the nearer one is chosen at the next choice (after a lapse and the inactive time).
    hold.Cancel();
    loop.Step(1);
    EXPECT_FALSE(held->Interactable()->HasAgent());
    // Other shows for 20 s and the inactive time takes 90 s, so half a second past 110 s the new
    // choice has been made.
    Play(20.0 + 90.5);
    EXPECT_EQ(SpeedBooster().ShownPickup(), held);
}

TEST_F(PickupBoostersTest, ASpeedBoostResumesAfterARestartForTheRestOfItsTime) {
    StartLevel(true, false);
    auto* pickup = Speed("Speed", 2);
    service->Run();
    Play(0.2);
    Take(pickup);
    Play(10);
    EndLevel();
    Away(5);
    // No frame is needed: the start itself restores the boost. 10 s played and 5 s away leave 15
    // of 30.
    StartLevel();
    EXPECT_NEAR(SpeedBooster().GetActiveTimeLeft(), 15, 0.5);
    EXPECT_FLOAT_EQ(SpeedBooster().GetSpeedBoost(), 1.5f);
}

TEST_F(PickupBoostersTest, ATakeReachesTheSaveFileWithoutAnotherSave) {
    StartLevel(true, false);
    auto* pickup = Speed("Speed", 2);
    auto* shield = ShieldPickup("Shield", 2);
    service->Run();
    Play(0.2);
    Take(pickup);
    Take(shield);
    const double stamp = SpeedBooster().SpeedUpBoosterPersistentComponent()->ActiveTime;
    EndLevel();
    // The fixture's destructor disposes this world again, so Dispose has to bear a second call.
    world->Dispose();
    Restart(); // a kill: only what the save requests wrote is there
    std::shared_ptr<Persistence::SpeedUpBoosterPersistentComponent> speed;
    std::shared_ptr<Persistence::ShieldBoosterPersistentComponent> shieldSaved;
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::TryGetComponent(*shared, speedUpId->Id(), speed));
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::TryGetComponent(*shared, shieldId->Id(), shieldSaved));
    EXPECT_FALSE(speed->IsFirstTime);
    EXPECT_DOUBLE_EQ(speed->ActiveTime, stamp);
    EXPECT_FALSE(shieldSaved->IsFirstTime);
}

TEST_F(PickupBoostersTest, AShieldPickupShowsOnlyWithoutShieldAndGivesItOnceHidden) {
    player->shield = 10;
    StartLevel(true, false);
    auto* pickup = ShieldPickup("Shield", 2);
    service->Run();
    // Elsewhere a pickup shows within 0.2 s, so 5 s without one is down to the shield.
    Play(5);
    EXPECT_EQ(Shield().ShownPickup(), nullptr);
    player->shield = 0;
    Play(0.2);
    ASSERT_EQ(Shield().ShownPickup(), pickup);
    Take(pickup);
    EXPECT_EQ(player->shield, 0);
    Play(0.1);
    EXPECT_EQ(player->shield, 50);
    EXPECT_EQ(Shield().ShownPickup(), nullptr);
    Play(200); // the shield lasts
    EXPECT_EQ(Shield().ShownPickup(), nullptr);
    player->shield = 0;
    // The inactive time starts when the shield is used up, not at the take, or the 200 s above
    // would already have covered its 120 s. 119.5 s is too early, 120.2 s is enough.
    Play(119.5);
    EXPECT_EQ(Shield().ShownPickup(), nullptr);
    Play(0.7);
    EXPECT_EQ(Shield().ShownPickup(), pickup);
}

TEST_F(PickupBoostersTest, MissingRecordsFailInit) {
    for (const char* id : {"SpeedUpBooster", "ShieldBooster"}) {
        SCOPED_TRACE(id);
        // Kept so it can be put back below; otherwise the second pass would run with both records
        // missing and the error could name the wrong one.
        auto record = configs->records[id];
        configs->records.erase(id);
        try {
            StartLevel(true, false);
            // ADD_FAILURE lets the loop go on and put the record back, where FAIL would return
            // from the test.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Can not resolve ID = ") + id), std::string::npos) << e.what();
        }
        configs->records[id] = record;
    }
}

TEST_F(PickupBoostersTest, AFrameOfEachPickupCycleAllocatesNothing) {
    StartLevel(true, false);
    auto* speed = Speed("Speed", 2);
    Speed("Other", 6);
    auto* shield = ShieldPickup("Shield", 2);
    service->Run();
    // A full second keeps the work of showing the pickups out of the measured frame; the wait
    // after the takes does the same for starting the boost and giving the shield.
    Play(1); // both pickups shown
    Tarnvale::Testing::AllocationCounter shown;
    loop.Step(1);
    EXPECT_EQ(shown.Count(), 0u);
    Take(speed);
    Take(shield);
    Play(1); // boost running, shield held
    Tarnvale::Testing::AllocationCounter boosted;
    loop.Step(1);
    EXPECT_EQ(boosted.Count(), 0u);
}

/// A world object that offers no booster.
class PlainFlow final : public World::WorldObjectFlow {};

TEST_F(PickupBoostersTest, APickupViewOnAFlowOfAnotherKindFailsItsInitNamingTheObject) {
    StartLevel(true, false);
    // Built by hand because the flow is still needed after AddObject throws, and MakePickup would
    // not get to return it.
    auto* object = root->CreateChild("NotABooster");
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* flow = object->AddComponent<PlainFlow>();
    flow->SetIdProvider(provider);
    // Put on before AddObject, which initialises the view and so throws.
    object->AddComponent<BoosterPickupView>();
    try {
        world->AddObject(*flow);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("NotABooster"), std::string::npos) << e.what();
    }
    // A failed add must not leave the object in the world.
    EXPECT_FALSE(world->Contains(*flow));
    // The other pickups go on.
    auto* speed = Speed("Speed", 2);
    service->Run();
    Play(0.2);
    EXPECT_EQ(SpeedBooster().ShownPickup(), speed);
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
