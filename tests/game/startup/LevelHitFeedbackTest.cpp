/*
 * Checks that a blow with the Axe gives the right sound, effect and health popup for the thing it
 * strikes. Each case boots the level on a silent audio device, arms the player, sets them down
 * facing the target and waits for the strike to be heard. Sounds are read from the device's
 * voices, effects from the loaded scenes and the popup from the target's view.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::WeaponAgent;
using Gameplay::Combat::WeaponAttackTarget;
using Gameplay::Player::PlayerFlow;

// The name becomes part of the test's name, and the target is an object's path below "World" in
// the level.
struct BlowCase {
    std::string name;
    std::string target;
    /// The clip of the blow's sound and the effect it leaves (empty: none).
    std::string sound;
    std::string effect;
    bool bar;
};

/// The shipped Level_1 booted headless on the silent audio device, the Axe in the player's hands
/// beside one of the camp's targets.
class LevelHitFeedbackTest : public ::testing::TestWithParam<BlowCase> {
protected:
    // The audio system holds a plain pointer to this fixture's device. It is set before the game
    // boots and cleared in the destructor body, which runs before the device member is destroyed.
    LevelHitFeedbackTest() { Engine::AudioSystem::SetDevice(&device); }
    ~LevelHitFeedbackTest() override { Engine::AudioSystem::SetDevice(nullptr); }

    // Returns null until the level, its world service and the player exist, so it can be polled
    // during loading.
    static PlayerFlow* FindPlayer(StartupHarness& run) {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    static Engine::GameObject* LevelRoot(StartupHarness& run) {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "Level_1")
                    return root;
        return nullptr;
    }
    bool Played(const std::string& clip) const {
        for (const auto& [id, voice] : device.Voices())
            if (voice.clip && voice.clip->Name() == clip)
                return true;
        return false;
    }
    // Matches the start of the name, so "ChopChips" also finds "ChopChips(Clone)". An empty effect
    // would match any name, so the caller tests for that first.
    static bool Playing(StartupHarness& run, const std::string& effect) {
        for (auto* vfx : run.Scenes().FindObjectsOfType<Gameplay::Vfx::Vfx>())
            if (vfx->GetGameObject()->Name().find(effect) == 0)
                return true;
        return false;
    }

    Engine::SilentAudioDevice device;
    TempDir data;
};

TEST_P(LevelHitFeedbackTest, TheAxesBlowSoundsAndLooksLikeWhatItStrikes) {
    const auto& c = GetParam();
    // Local to the test body, so the game is gone before the fixture clears the audio device.
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.RunUntil([&] { return FindPlayer(run) != nullptr; }, 600));
    run.Step(10);
    PlayerFlow* player = FindPlayer(run);
    WeaponAgent* carrier = nullptr;
    player->TryGet(carrier);
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    Engine::Transform* found = LevelRoot(run)->GetTransform()->Find("World/" + c.target);
    ASSERT_NE(found, nullptr);
    auto* target = found->GetGameObject()->GetComponent<WeaponAttackTarget>();
    // Stands the player 1.2 units to the target's negative X side at height 0: a target at (10,
    // 0.5, 4) gives (8.8, 0, 4). The quarter turn about Y takes +Z to +X, towards the target.
    glm::vec3 at = target->GetTransform()->Position() - glm::vec3(1.2f, 0, 0);
    at.y = 0;
    player->Motion()->Teleport(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

    // No attack is ordered; the test only waits for the blow to land. The remaining checks follow
    // at once, without further waiting.
    ASSERT_TRUE(run.RunUntil([&] { return Played(c.sound); }, 300)) << "no " << c.sound;
    EXPECT_TRUE(Played("AxeSwoosh")) << "the swing's own sound";
    if (!c.effect.empty()) {
        EXPECT_TRUE(Playing(run, c.effect));
    }
    auto* popup = target->View()->HealthPopupScreenPresenter();
    // A missing popup and one that is not running both count as no bar.
    EXPECT_EQ(popup != nullptr && popup->IsRunning(), c.bar);
    if (c.bar) {
        EXPECT_TRUE(popup->Screen()->GetGameObject()->ActiveInHierarchy());
    }
}

// The rock is the contrast case: the Axe only clanks on it, leaving no effect to look for and no
// health bar.
INSTANTIATE_TEST_SUITE_P(Targets, LevelHitFeedbackTest,
                         ::testing::Values(BlowCase{"tree", "Tree_5", "ChopWood", "ChopChips", true},
                                           BlowCase{"crate", "Crate_1", "CrateCrack", "ChopChips", true},
                                           BlowCase{"rock_beyond_the_axe", "Rock_3", "StoneClank", "", false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
