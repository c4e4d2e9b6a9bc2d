/*
 * Tests how a Health component takes damage and shields and how it saves and restores them. Make()
 * creates an object without initialising it; InitAll() then runs each flow's Init with the current
 * container, after which the health has its maximum from the config or, with persistence on, its
 * saved values. The save tests share one order of calls: change the health, ClearAll(), Restart(),
 * InitAll(). The same objects go through the restart, so what they show afterwards must come from
 * the saved record or a fresh start, not from leftover state.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Persistence::PersistenceType;

/// World objects with a Health of maximum 100 ("Crate") or 40 ("Small").
class HealthTest : public CombatFixture {
protected:
    HealthTest() {
        configs->records["Crate"] = {{"Health", 100}};
        configs->records["Small"] = {{"Health", 40}};
    }

    // Adds a Health, or another class such as PlayerHealth, to a new flow but doesn't initialise
    // it, so the config id and the persistence flag are in place before Init. The config is
    // "Crate" unless given, whatever the object's name.
    template <typename H = Health>
    H& Make(const std::string& name, bool withPersistence = false, const std::string& configId = "Crate") {
        auto* flow = MakeFlow(name, configId);
        auto* health = flow->GetGameObject()->AddComponent<H>();
        health->SetConfigIdProvider(ConfigOf(*flow));
        health->SetWithPersistence(withPersistence);
        flows.push_back(flow);
        return *health;
    }
    /// Initialises every object made so far (again, after a restart).
    void InitAll() {
        for (auto* flow : flows)
            flow->Init(*container);
    }
    void ClearAll() {
        for (auto* flow : flows)
            flow->Clear();
    }
    /// Counts the health-changed emissions of `health` while the counter lives.
    struct Emissions {
        // The callback holds `this`, so the counter must stay where it was built; its destructor
        // ends the subscription before `ids` goes away.
        explicit Emissions(Health& health)
            : subscription(health.OnChangedHealthAsObservable().Subscribe(
                  [this](const std::shared_ptr<const World::WorldObjectId>& id) { ids.push_back(id); })) {}
        ~Emissions() { subscription->Dispose(); }
        std::vector<std::shared_ptr<const World::WorldObjectId>> ids;
        Engine::DisposablePtr subscription;
    };

    std::vector<World::WorldObjectFlow*> flows;
};

struct DamageCase {
    std::string name;
    float health;
    float shield;
    float damage;
    float expectedHealth;
    float expectedShield;
    int emissions;
};

class Damage : public HealthTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, TheShieldTakesTheHitBeforeTheHealth) {
    auto& health = Make("Crate");
    InitAll();
    // Sets the starting health directly, so a row can begin at 3 or 0 without an earlier hit. The
    // counter is made after this, so it sees only the hit under test.
    health.HealthProp().SetValue(GetParam().health);
    if (GetParam().shield > 0)
        health.SetShield(GetParam().shield);
    Emissions emitted(health);
    auto attacker = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());

    health.ApplyDamage(attacker, GetParam().damage);

    EXPECT_EQ(health.HealthProp().Value(), GetParam().expectedHealth);
    EXPECT_EQ(health.ShieldProp().Value(), GetParam().expectedShield);
    ASSERT_EQ(emitted.ids.size(), static_cast<size_t>(GetParam().emissions));
    if (GetParam().emissions > 0) {
        EXPECT_EQ(emitted.ids[0], attacker) << "the damager's id is passed on";
    }
}

// The shield is used up first and the rest goes to the health: 15 against a shield of 10 leaves 5,
// so 100 becomes 95. An emission means that damage got past the shield, even when the health was
// already 0. Zero, negative and NaN damage change nothing and emit nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, Damage,
    ::testing::Values(DamageCase{"shield_absorbs_part", 100, 10, 4, 100, 6, 0},
                      DamageCase{"shield_absorbs_exactly", 100, 10, 10, 100, 0, 0},
                      DamageCase{"rest_reaches_the_health", 100, 10, 15, 95, 0, 1},
                      DamageCase{"health_never_below_zero", 3, 0, 5, 0, 0, 1},
                      DamageCase{"already_dead_still_emits", 0, 0, 5, 0, 0, 1},
                      DamageCase{"zero_damage", 100, 10, 0, 100, 10, 0},
                      DamageCase{"negative_damage", 100, 0, -1, 100, 0, 0},
                      DamageCase{"not_a_number", 100, 0, std::numeric_limits<float>::quiet_NaN(), 100, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(HealthTest, AHitWithoutADamagerEmitsNull) {
    auto& health = Make("Crate");
    InitAll();
    Emissions emitted(health);
    health.ApplyDamage(nullptr, 30);
    ASSERT_EQ(emitted.ids.size(), 1u);
    EXPECT_EQ(emitted.ids[0], nullptr);
    EXPECT_EQ(health.HealthProp().Value(), 70);
}

TEST_F(HealthTest, AShieldGrantIsCappedByTheLargestGrant) {
    auto& health = Make("Crate");
    InitAll();
    health.SetShield(20);
    health.SetShield(20);
    EXPECT_EQ(health.ShieldProp().Value(), 20);
    EXPECT_EQ(health.MaxShield(), 20);

    // Leaves 5 of the 20. The grant of 10 then adds up to 15, below the cap, and the cap stays at
    // 20 since 10 is smaller.
    health.ApplyDamage(nullptr, 15);
    health.SetShield(10);
    EXPECT_EQ(health.ShieldProp().Value(), 15);
    EXPECT_EQ(health.MaxShield(), 20);
}

TEST_F(HealthTest, ANewMaximumBelowTheHealthLeavesTheHealth) {
    auto& health = Make("Crate");
    InitAll();
    health.SetMaxHealth(50);
    EXPECT_EQ(health.MaxHealth(), 50);
    EXPECT_EQ(health.HealthProp().Value(), 100);
}

TEST_F(HealthTest, WithoutPersistenceEveryInitStartsFullWithNoShield) {
    auto& health = Make("Crate");
    InitAll();
    health.SetShield(5);
    health.ApplyDamage(nullptr, 50);
    // The object is initialised again without a restart, so the damage and the shield could only
    // come back from a kept record or leftover state.
    ClearAll();
    InitAll();
    EXPECT_EQ(health.HealthProp().Value(), 100);
    EXPECT_EQ(health.ShieldProp().Value(), 0);
    EXPECT_EQ(health.MaxShield(), 0);
    EXPECT_EQ(SaveFile(PersistenceType::Health).find("ShieldPoints"), std::string::npos);
    EXPECT_EQ(SaveFile(PersistenceType::Health).find(R"("V")"), std::string::npos) << "no record is kept";
}

TEST_F(HealthTest, ASavedObjectComesBackDamagedAndThePlayerComesBackFull) {
    auto& crate = Make("Crate", true);
    auto& player = Make<PlayerHealth>("Player", true);
    InitAll();
    // Both objects fall to 50 and share the "Crate" config, so the different outcome is due to
    // PlayerHealth.
    crate.ApplyDamage(nullptr, 50);
    player.ApplyDamage(nullptr, 50);
    ClearAll();
    Restart();
    InitAll();

    EXPECT_EQ(crate.HealthProp().Value(), 50);
    EXPECT_EQ(player.HealthProp().Value(), 100);
}

TEST_F(HealthTest, ADestroyedObjectStaysDestroyed) {
    auto& crate = Make("Crate", true);
    InitAll();
    // More damage than the crate has, so 0 is saved. That 0 must not be taken for a missing
    // record, which would start the crate at 100 again.
    crate.ApplyDamage(nullptr, 500);
    ClearAll();
    Restart();
    InitAll();
    EXPECT_EQ(crate.HealthProp().Value(), 0);
}

TEST_F(HealthTest, AWornDownShieldDropsTheSavedMaximumButNotItsOwn) {
    auto& crate = Make("Crate", true);
    InitAll();
    crate.SetShield(10);
    ClearAll();
    Restart();
    InitAll();
    EXPECT_EQ(crate.ShieldProp().Value(), 10) << "a shield is saved while its maximum is above 0";
    EXPECT_NE(SaveFile(PersistenceType::Health).find("MaxShield"), std::string::npos);

    // Wears the shield down to 0. The object keeps its maximum of 10 in memory, but the record
    // drops the field, so after the restart the maximum is 0 as well.
    crate.ApplyDamage(nullptr, 10);
    EXPECT_EQ(crate.MaxShield(), 10);
    ClearAll();
    Restart();
    EXPECT_EQ(SaveFile(PersistenceType::Health).find("MaxShield"), std::string::npos)
        << SaveFile(PersistenceType::Health);
    InitAll();
    EXPECT_EQ(crate.ShieldProp().Value(), 0);
    EXPECT_EQ(crate.MaxShield(), 0);
}

TEST_F(HealthTest, ObjectsOfOneNameShareOneRecord) {
    auto& first = Make("Crate", true);
    InitAll();
    first.ApplyDamage(nullptr, 30);
    // The second object gets its own world object id, yet reads the first one's record because the
    // name is the same: 100 - 30 = 70.
    auto& second = Make("Crate", true);
    flows.back()->Init(*container);
    EXPECT_EQ(second.HealthProp().Value(), 70);
}

struct SavedRowCase {
    std::string name;
    std::string savedValue; // the JSON of the saved health
    float expectedHealth;
    bool warns;
};

class SavedRow : public HealthTest, public ::testing::WithParamInterface<SavedRowCase> {};

TEST_P(SavedRow, ABadSavedHealthStartsTheRecordAnewAndAFiniteOneIsKept) {
    auto& crate = Make("Crate", true);
    InitAll();
    crate.ApplyDamage(nullptr, 25);
    ClearAll();
    // Edits the file between the write and the read. The damage of 25 left 75, which is the text
    // searched for below; a failed ASSERT leaves only the lambda, not the test.
    Restart([&] {
        std::string text = SaveFile(PersistenceType::Health);
        const auto at = text.find("75.0");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 4, GetParam().savedValue);
        WriteSaveFile(PersistenceType::Health, text);
    });
    Tarnvale::Testing::LogCapture log;
    InitAll();

    EXPECT_EQ(crate.HealthProp().Value(), GetParam().expectedHealth);
    EXPECT_EQ(crate.ShieldProp().Value(), 0);
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "[Health] Crate - saved Health is"), GetParam().warns);
}

// A value that isn't a finite float discards the record: the crate starts at 100 with a warning.
// 1e39 is a valid JSON number but above the largest float, about 3.4e38. Finite values are
// accepted without a warning: a negative one becomes 0, and 1000 stays even though the maximum is
// 100.
INSTANTIATE_TEST_SUITE_P(Rows, SavedRow,
                         ::testing::Values(SavedRowCase{"not_a_number", R"("NaN")", 100, true},
                                           SavedRowCase{"infinite", R"("Infinity")", 100, true},
                                           SavedRowCase{"past_the_float_range", "1e39", 100, true},
                                           SavedRowCase{"a_text", R"("lots")", 100, true},
                                           SavedRowCase{"a_bool", "true", 100, true},
                                           SavedRowCase{"negative_counts_as_zero", "-5.0", 0, false},
                                           SavedRowCase{"above_the_maximum_is_kept", "1000.0", 1000, false},
                                           SavedRowCase{"zero_stays_zero", "0.0", 0, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HealthTest, ABadSavedShieldStartsTheRecordAnew) {
    auto& crate = Make("Crate", true);
    InitAll();
    crate.ApplyDamage(nullptr, 30);
    crate.SetShield(10);
    ClearAll();
    Restart([&] {
        std::string text = SaveFile(PersistenceType::Health);
        const auto at = text.find("\"MaxShield\":10.0");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 16, "\"MaxShield\":\"-Infinity\"");
        WriteSaveFile(PersistenceType::Health, text);
    });
    Tarnvale::Testing::LogCapture log;
    InitAll();
    // The health is 100 and not the saved 70, so a bad MaxShield throws away the whole record and
    // not just the shield.
    EXPECT_EQ(crate.HealthProp().Value(), 100);
    EXPECT_EQ(crate.ShieldProp().Value(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "saved MaxShield is -inf"));
}

TEST_F(HealthTest, OnlyAcidObjectsWriteTraceLines) {
    auto& plain = Make("Crate", true);
    auto& acid = Make("AcidPool", true, "Small");
    Tarnvale::Testing::LogCapture log;
    // Initialises both objects with the capture on. The plain crate writes nothing here or on its
    // hit, so the three lines found all name the acid object.
    InitAll();
    plain.ApplyDamage(nullptr, 1);
    std::vector<std::string> traced;
    for (const auto& line : log.Lines())
        if (line.text.find("[Health]") != std::string::npos)
            traced.push_back(line.text);
    EXPECT_EQ(traced.size(), 3u) << "the acid object's init lines only";
    for (const auto& line : traced)
        EXPECT_NE(line.find("AcidPool"), std::string::npos) << line;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Health] AcidPool - Creating NEW health persistence with MaxHealth=40"));

    acid.ApplyDamage(nullptr, 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Health] AcidPool - Health changed to 36, saved to persistence (GUID="));
}

TEST_F(HealthTest, AConfigIdWithoutARecordLeavesTheObjectOutAndTheLevelStarts) {
    Make("Crate");
    auto& broken = Make("Broken", false, "Missing");
    auto* args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    World::WorldObjectsService registry(args, *container);
    Tarnvale::Testing::LogCapture log;

    // InitAll() was not called: the registry initialises the objects under the root itself, and
    // the one whose config can't be resolved is left out while the other is kept.
    registry.Init();

    EXPECT_EQ(registry.GetObjects().size(), 1u);
    EXPECT_FALSE(registry.Contains(*broken.GetGameObject()->GetComponent<World::WorldObjectFlow>()));
    bool named = false;
    for (const auto& line : log.Lines())
        named = named || line.text.find("Can not resolve ID = Missing") != std::string::npos;
    EXPECT_TRUE(named);
    registry.Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
