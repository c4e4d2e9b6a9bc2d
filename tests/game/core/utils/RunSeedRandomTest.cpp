#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>

#include "engine/core/RunSeed.h"
#include "game/core/ids/Guid.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/core/utils/ScriptProbes.h"

namespace Tarnvale::Utils::Random {
namespace {

struct Draws {
    std::array<double, 3> system{};
    std::array<float, 3> engine{};
    std::string guid;
    bool operator==(const Draws&) const = default;
};

/// What a run seeded with `seed` draws: a SystemRandom made the default way, the shared engine
/// seeded as a run seeds it, and a new GUID.
Draws DrawWith(std::optional<std::uint32_t> seed) {
    Engine::RunSeed::Set(seed);
    Draws draws;
    SystemRandom system;
    if (seed)
        EngineRandom::SetSeed(*seed);
    for (size_t i = 0; i < 3; ++i) {
        draws.system[i] = system.NextDouble();
        draws.engine[i] = EngineRandom::Value();
    }
    draws.guid = Core::Guid::NewGuid().ToString();
    return draws;
}

TEST(RunSeedRandom, OneSeedGivesTheSameDrawsEveryRunAndTheEntropyDoesNot) {
    const Draws first = DrawWith(1);
    EXPECT_EQ(DrawWith(1), first);
    EXPECT_NE(DrawWith(2), first);
    const Draws unseeded = DrawWith(std::nullopt);
    EXPECT_NE(DrawWith(std::nullopt).guid, unseeded.guid);
    Engine::RunSeed::Set(std::nullopt);
}

TEST(ScriptProbes, AnswerByNameWithTheLevelTheyAreGiven) {
    ScriptProbes::Register("doors.open", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        if (!level)
            return std::nullopt;
        return 2;
    });
    // Never looked into: the probe only tells whether it has one.
    auto* level = reinterpret_cast<Engine::DiContainer*>(alignof(std::max_align_t));
    EXPECT_EQ(ScriptProbes::Read("doors.open", level), nlohmann::json(2));
    EXPECT_FALSE(ScriptProbes::Read("doors.open", nullptr)) << "no level, no value";
    EXPECT_FALSE(ScriptProbes::Read("doors.shut", nullptr));
    ScriptProbes::Unregister("doors.open");
    EXPECT_FALSE(ScriptProbes::Read("doors.open", level));
}

} // namespace
} // namespace Tarnvale::Utils::Random
