/*
 * Checks which single zone of a level stays active after loading. A table of cases runs through
 * one test, which writes the expedition records and the level's saved index, builds the zones as
 * child objects, may store an earlier choice, and then loads the world. Selected index, active
 * flags and logged errors are compared with the row.
 */
#include <gtest/gtest.h>

#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

struct ZoneDrawCase {
    const char* name;
    const char* zones; // one letter a zone: 'B' a boss zone, 'n' a normal one
    bool bossLevel;
    bool indexMode;
    // Serves both as the saved index of the level and as the position of its last expedition
    // record.
    int expeditionIndex;
    int saved; // -2: nothing saved
    int shown;
    bool logs;
};

class ZoneSelectionTest : public ExpeditionWorldFixture, public ::testing::WithParamInterface<ZoneDrawCase> {};

TEST_P(ZoneSelectionTest, ShowsOneZoneAndSavesIt) {
    const auto& c = GetParam();
    nlohmann::json expeditions = nlohmann::json::array();
    // Runs up to and including the index, so the saved index points at an existing record: index 1
    // gives two records.
    for (int i = 0; i <= c.expeditionIndex; ++i)
        expeditions.push_back({{"SceneName", "Mines"}, {"Quest", {{"IsBossLevel", c.bossLevel}}}});
    configs->records["Mines_Entry"] = {{"Expeditions", expeditions}};
    SaveIndex(kMines, c.expeditionIndex);
    auto* selection = Make<ExpeditionZoneSelectionFlow>("Zones", nullptr, 0);
    selection->SetIndexFromExpeditions(c.indexMode);
    std::vector<Engine::GameObject*> zones;
    for (size_t i = 0; c.zones[i]; ++i) {
        auto* zone = content->CreateChild("Zone" + std::to_string(i));
        if (c.zones[i] == 'B')
            zone->AddComponent<ExpeditionsBossZoneFlowBase>();
        zones.push_back(zone);
    }
    selection->SetZones(zones);
    // Stored under the selection's own id before loading, so the flow meets it as an earlier
    // choice.
    if (c.saved != -2)
        Persistence::PersistenceServiceExtension::GetOrCreate(*level, *selection->Id())
            ->GetOrAdd<Persistence::ExpeditionZoneSelectionIndexPersistentComponent>()
            ->SetValue(c.saved);
    Tarnvale::Testing::LogCapture log;
    // A normal level draws at random: every draw must miss the boss zones.
    for (std::uint32_t draw = 0; draw < (c.indexMode || c.bossLevel ? 1u : 20u); ++draw) {
        // The seed is the draw number, so a failing draw can be repeated from its message.
        Utils::Random::EngineRandom::SetSeed(draw);
        // A fresh world is needed for each further draw, and the saved choice must go, or it would
        // win over the new draw. Rows with a saved index use index mode and run once, so theirs is
        // never removed here.
        if (draw > 0) {
            world->Dispose();
            world = std::make_shared<World::WorldObjectsService>(args, container);
            level->Remove(*selection->Id());
        }
        Load();
        EXPECT_EQ(selection->SelectedIndex(), c.shown) << "draw " << draw;
        for (size_t i = 0; i < zones.size(); ++i)
            EXPECT_EQ(zones[i]->ActiveSelf(), static_cast<int>(i) == c.shown) << zones[i]->Name();
    }
    // Compared in both directions: a row that expects no error fails if one is logged.
    EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "Zone selection 'Zones'"), c.logs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneSelectionTest,
    ::testing::Values(ZoneDrawCase{"BossLevelTakesTheFirstBossZone", "nBB", true, false, 0, -2, 1, false},
                      ZoneDrawCase{"NormalLevelNeverShowsABossZone", "Bn", false, false, 0, -2, 1, false},
                      ZoneDrawCase{"IndexMode", "nnB", false, true, 1, -2, 1, false},
                      ZoneDrawCase{"SavedIndexWins", "nn", false, true, 0, 1, 1, false},
                      ZoneDrawCase{"IndexAtABossZoneLogsAndShowsIt", "Bn", false, true, 0, -2, 0, true},
                      ZoneDrawCase{"AllBossZonesLogAndShowTheFirst", "BB", false, false, 0, -2, 0, true},
                      ZoneDrawCase{"SavedIndexPastTheZonesIsChosenAgain", "nn", false, true, 1, 5, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
