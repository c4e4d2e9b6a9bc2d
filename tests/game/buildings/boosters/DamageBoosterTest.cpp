/*
 * Checks the damage booster's cycle: a start delay, an offer that stays open for a while, an
 * active window once it is taken, and a pause before the next offer. The tests drive it with Play
 * and Away and read its state through the current service. Expected times follow the fixture's
 * record: 30 s first delay, 60 s later delay, 30 s offer, 60 s boost and 180 s pause, with margins
 * of a few tenths of a second for whole frames.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "tests/game/buildings/boosters/BoostersFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/SettleWrites.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

class DamageBoosterTest : public BoostersFixture {
protected:
    // Looked up through the service on every call, because StartLevel replaces it; a reference
    // kept across a level start would dangle, and after EndLevel there is no service to ask.
    DamageBooster& Booster() { return service->DamageBooster(); }
    /// Plays until the offer opens (at most `limit` s); the seconds it took.
    double UntilOffer(double limit) {
        double waited = 0;
        // Gives 0 for an offer that is already open and about the limit when none opens, so a
        // caller has to check the result or the offer itself.
        while (!Booster().IsDamageBoostAvailable() && waited < limit) {
            Play(0.1);
            waited += 0.1;
        }
        return waited;
    }
    const World::WorldObjectId& Melee() const { return *meleeType->Id(); }
};

TEST_F(DamageBoosterTest, TheFirstRunWaitsTheFirstDelayAndEveryLaterLevelStartTheStartDelay) {
    struct Case {
        const char* run;
        double delay;
    };
    const Case cases[] = {{"first run", 30}, {"second level start", 60}, {"third level start", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        StartLevel();
        // For the first run this is 29.7 s, just short of the delay; the 0.5 s below brings it to
        // 30.2 s, just past it.
        Play(c.delay - 0.3);
        EXPECT_TRUE(Booster().IsRunning());
        EXPECT_FALSE(Booster().IsDamageBoostAvailable());
        Play(0.5);
        EXPECT_TRUE(Booster().IsDamageBoostAvailable());
        EXPECT_NEAR(Booster().GetShowTimeLeft(), 30, 0.5);
        // Longer than the 30 s offer, so that the next start finds none to restore and waits its
        // delay.
        Play(40); // the offer lapses unseen
        EXPECT_FALSE(Booster().IsDamageBoostAvailable());
    }
}

TEST_F(DamageBoosterTest, APlayerWithoutTheWeaponTypeNeverStartsIt) {
    player->ownsWeapon = false;
    StartLevel();
    Play(300);
    EXPECT_FALSE(Booster().IsRunning());
    EXPECT_FALSE(Booster().IsDamageBoostAvailable());
    player->ownsWeapon = true;
    // One frame is enough: the booster keeps checking for the weapon without a new level start.
    Play(0.1);
    EXPECT_TRUE(Booster().IsRunning());
}

TEST_F(DamageBoosterTest, AnOpenOfferIsRestoredWithItsUtcStartOrDropped) {
    struct Case {
        const char* name;
        double away;
        bool restored;
        double left;
    };
    // Opened, then 10 s played before the level is left.
    const Case cases[] = {
        {"reopened 5 s later", 5, true, 15},
        {"reopened after more than ShowTime", 25, false, 0},
        {"clock moved back", -100, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        UntilOffer(100);
        ASSERT_TRUE(Booster().IsDamageBoostAvailable());
        Play(10);
        EndLevel();
        // The offer's age counts play and absence alike: 10 + 5 = 15 s leaves 15 of 30, 10 + 25 =
        // 35 s is too old, and 10 - 100 puts the start 90 s ahead of the clock, which drops it
        // too.
        Away(c.away);
        StartLevel();
        EXPECT_EQ(Booster().IsDamageBoostAvailable(), c.restored);
        if (c.restored) {
            EXPECT_NEAR(Booster().GetShowTimeLeft(), c.left, 0.5);
        } else {
            // The start delay, then a full offer.
            EXPECT_NEAR(UntilOffer(100), 60, 0.5);
            EXPECT_NEAR(Booster().GetShowTimeLeft(), 30, 0.5);
        }
        // Lets the offer lapse, so the next case starts without a saved one.
        Play(40);
    }
}

TEST_F(DamageBoosterTest, AnActiveWindowResumesAsSoonAsTheWeaponIsFound) {
    StartLevel();
    UntilOffer(100);
    Booster().DamageBoost();
    Play(20);
    EXPECT_TRUE(Booster().IsDamageBoosted());
    EndLevel();
    Away(5);
    player->ownsWeapon = false;
    StartLevel();
    // The saved window is still running, but without the weapon the multiplier stays neutral.
    EXPECT_EQ(Booster().GetDamageBoost(&Melee()), 1);
    player->ownsWeapon = true;
    Play(0.1);
    EXPECT_EQ(Booster().GetDamageBoost(&Melee()), 2);
    // 20 s played and 5 s away are both spent, leaving 35 of 60; the 36 s played below outlast
    // that.
    EXPECT_NEAR(Booster().GetActiveTimeLeft(), 60 - 25, 0.5);
    EXPECT_TRUE(Booster().DamageBoosterPersistentComponent()->IsFirstDamageBoost);
    Play(36);
    EXPECT_FALSE(Booster().IsDamageBoosted());
    EXPECT_TRUE(Booster().DamageBoosterPersistentComponent()->IsFirstDamageBoost);
}

TEST_F(DamageBoosterTest, TheBoostAppliesToItsWeaponTypeOnlyAndOnlyInsideAnOffer) {
    StartLevel();
    Booster().DamageBoost(); // no offer open
    Play(0.1);
    EXPECT_FALSE(Booster().IsDamageBoosted());
    UntilOffer(100);
    // The offer is open but not taken, and the early request has not been kept for it.
    EXPECT_EQ(Booster().GetDamageBoost(&Melee()), 1);
    Booster().DamageBoost();
    const auto other = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EXPECT_EQ(Booster().GetDamageBoost(&Melee()), 2);
    EXPECT_EQ(Booster().GetDamageBoost(other.get()), 1);
    EXPECT_EQ(Booster().GetDamageBoost(nullptr), 1);
    EXPECT_EQ(service->GetDamageBoost(&Melee()), 2);
}

TEST_F(DamageBoosterTest, OfferActivePauseAndTheNextOffer) {
    StartLevel();
    std::vector<bool> boosted;
    auto subscription = Booster().OnDamageBoostedAsObservable().Subscribe([&](bool value) { boosted.push_back(value); });
    UntilOffer(100);
    Play(5);
    Booster().DamageBoost();
    Play(0.1);
    EXPECT_EQ(boosted, std::vector<bool>{true});
    EXPECT_TRUE(Booster().IsDamageBoostAvailable()); // frozen while active
    const auto component = Booster().DamageBoosterPersistentComponent();
    EXPECT_GT(component->StartBoostActiveTime, 0);
    EXPECT_EQ(component->StartBoostShowTime, -1);
    // 59.6 s into the boost it still runs; the next second takes it to 60.6 s, past ActiveTime.
    Play(59.5);
    EXPECT_TRUE(Booster().IsDamageBoosted());
    Play(1);
    EXPECT_EQ(boosted, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Booster().IsDamageBoostAvailable());
    EXPECT_EQ(component->StartBoostActiveTime, -1);
    EXPECT_EQ(component->StartBoostShowTime, -1);
    EXPECT_NEAR(UntilOffer(300), 180, 0.5);
    // The handler writes to a local vector, while the service lives on until the fixture's
    // destructor ends the level.
    subscription->Dispose();
}

TEST_F(DamageBoosterTest, ATakenBoostReachesTheSaveFileWithoutAnotherSave) {
    StartLevel();
    UntilOffer(100);
    Booster().DamageBoost();
    Play(0.2);
    // Read now, since EndLevel releases the service.
    const double stamp = Booster().DamageBoosterPersistentComponent()->StartBoostActiveTime;
    EndLevel();
    Restart(); // the app is killed: nothing but the save requests made so far is on disk
    std::shared_ptr<Persistence::DamageBoosterPersistentComponent> saved;
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::TryGetComponent(
        *shared, damageId->Id(), saved));
    EXPECT_DOUBLE_EQ(saved->StartBoostActiveTime, stamp);
    EXPECT_TRUE(saved->ItWasStarting);
    EXPECT_TRUE(saved->IsFirstDamageBoost);
}

TEST_F(DamageBoosterTest, AMissingRecordFailsInit) {
    configs->records.erase("DamageBooster");
    try {
        StartLevel(true, false);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Can not resolve ID = DamageBooster"), std::string::npos) << e.what();
    }
}

TEST_F(DamageBoosterTest, AFrameOfTheTimelineAllocatesNothing) {
    // With counting off, the frames would report zero and the test would pass without measuring.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    StartLevel();
    auto frame = [this](const char* phase) {
        // A save queued behind a slow write (the sanitizers') would start inside the measured frame.
        Tarnvale::Testing::SettleWrites(loop, [this] { return sharedStorage->IsSaving() || levelStorage->IsSaving(); });
        Tarnvale::Testing::AllocationCounter counter;
        loop.Step(1);
        EXPECT_EQ(counter.Count(), 0u) << phase;
    };
    Play(10);
    frame("start delay");
    // 35 s in total passes the first delay of 30 s and lands 5 s into the offer; likewise 5 + 60 s
    // below outlasts the boost and lands in the pause.
    Play(25);
    ASSERT_TRUE(Booster().IsDamageBoostAvailable());
    frame("offer");
    Booster().DamageBoost();
    Play(5);
    frame("active");
    Play(60);
    frame("pause");
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
