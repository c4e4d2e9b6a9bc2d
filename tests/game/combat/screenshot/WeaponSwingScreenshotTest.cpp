/*
 * Runs the shipped game through a scripted scene in which the player is put beside a tree, given
 * the Axe and left to swing until a damage number appears. The script is a coroutine that stores
 * what it saw in public fields, sets `shown` and asks the host to quit. The test then compares
 * those fields with the expected values. It also uses the recorded screen position to probe the
 * saved picture, so the script's measurements and the drawn pixels have to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Combat {
namespace {

/// The shipped Level_1 with the Axe handed to the player, who stands by Tree_5 facing it; the
/// picture is taken while the first hit's damage number rises.
class SwingAtATree : public ::Tarnvale::Testing::ShippedGameShot {
public:
    // An early quit never reaches the line that sets `shown`, so the test stops at that flag
    // before it judges these values.
    bool axeShown = false;
    std::string damage;
    float treeHealth = -1;
    /// Where the number's rect is centred on the screen, and its height there in pixels.
    glm::vec2 damageOnScreen{-1.0f};
    float damageHeightOnScreen = 0.0f;

private:
    // Null while the level container, its world service or the player does not exist yet, so the
    // script can poll it each frame.
    Player::PlayerFlow* FindPlayer() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    }
    // Searches every loaded scene, but follows the path only below a root named Level_1. Gives
    // null when no such root holds the tree.
    Engine::GameObject* FindTree() {
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (Engine::Transform* tree = root->Name() == "Level_1" ? root->GetTransform()->Find("World/Tree_5") : nullptr)
                    return tree->GetGameObject();
        return nullptr;
    }
    /// The damage number showing now, or null.
    Engine::Text* ShownDamage() {
        // The number is recognised by its text alone: any toast label reading "10" matches, and a
        // hit of another amount is never found.
        std::vector<Toasts::TextToast*> toasts;
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects()) {
                // One list serves all the roots, so it is emptied before each search.
                toasts.clear();
                root->GetComponentsInChildren(toasts, false);
                for (auto* toast : toasts)
                    if (toast->Label() && toast->Label()->GetText() == "10")
                        return toast->Label();
            }
        return nullptr;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        // Startup completing does not yet mean that a player exists, hence the second wait below.
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        Player::PlayerFlow* player = nullptr;
        while (!(player = FindPlayer()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(20, ct);
        Engine::GameObject* tree = FindTree();
        WeaponAgent* carrier = nullptr;
        // Nothing can swing without the tree or the weapon carrier. Quitting here with `shown`
        // untouched ends the run early and fails the test at that flag.
        if (!tree || !player->TryGet(carrier)) {
            _host->RequestQuit();
            co_return;
        }
        // Stands 1.1 units short of the tree along x: a tree at x = 5 puts the player at x = 3.9.
        // The quarter turn about the y axis carries +z onto +x, the direction of the tree.
        glm::vec3 at = tree->GetTransform()->Position() - glm::vec3(1.1f, 0, 0);
        at.y = 0;
        player->Motion()->Teleport(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        carrier->TryAddWeapon("Axe");
        // The camera settles on the player's new place, then the swing's first hit lands.
        co_await Engine::DelayFrame(40, ct);
        Engine::Text* label = nullptr;
        // The wait is bounded, so a swing that never lands leaves `label` null instead of hanging
        // the script.
        for (int frame = 0; frame < 600 && !(label = ShownDamage()); ++frame)
            co_await Engine::Yield(ct);
        // Copied before the next wait, because the toast may be gone twelve frames later.
        if (label)
            damage = label->GetText();
        co_await Engine::DelayFrame(12, ct);
        // Looked up again, since the earlier pointer may no longer be the toast on show. If none
        // is left, the height stays 0 and fails the test's lower bound.
        if (label && (label = ShownDamage()) && Engine::Camera::Main()) {
            // Corners 0 and 2 lie opposite each other, so their midpoint is the centre, while 0
            // and 1 end the same upright side. Both are projected before measuring, which gives
            // the height as the camera sees it.
            const auto corners = label->GetRectTransform()->GetWorldCorners();
            const Engine::Camera& camera = *Engine::Camera::Main();
            damageOnScreen = glm::vec2(camera.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f));
            damageHeightOnScreen = glm::length(glm::vec2(camera.WorldToScreenPoint(corners[1])) -
                                               glm::vec2(camera.WorldToScreenPoint(corners[0])));
        }
        axeShown = carrier->Weapon() && carrier->Weapon()->Get<WeaponView>() &&
                   carrier->Weapon()->Get<WeaponView>()->GetGameObject()->ActiveInHierarchy();
        treeHealth = tree->GetComponent<WeaponAttackTarget>()->GetHealth()->HealthProp().Value();
        // Set last, so that the flag vouches for every field filled above it.
        shown = true;
        _host->RequestQuit();
    }

};

class WeaponSwingScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<SwingAtATree> {};

TEST_F(WeaponSwingScreenshot, TheAxeSwingsAtATreeWithItsDamageNumber) {
    Shoot(std::make_unique<SwingAtATree>(), 2400, "weapon-swing-level1.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "weapon-swing-level1.png");
    ASSERT_EQ(_exitCode, 0);
    // An assertion rather than an expectation: the checks below mean nothing if the script gave up
    // early.
    ASSERT_TRUE(_game->shown) << "the swing did not come within the frames";
    EXPECT_EQ(_game->damage, "10") << "the Axe at level 1";
    EXPECT_TRUE(_game->axeShown) << "the Axe in the player's hand";
    EXPECT_LT(_game->treeHealth, 40.0f);
    ASSERT_TRUE(_picture->Loaded());
    // The number is drawn where its toast stands, at a readable size: white strokes in a small box
    // around its centre, over grass that has none.
    EXPECT_GT(_game->damageHeightOnScreen, 8.0f);
    EXPECT_LT(_game->damageHeightOnScreen, 200.0f) << "a world toast as large as the screen";
    int white = 0;
    // The window covers 49 by 21 pixels, 1029 in all, of which more than 20 have to be white.
    for (int dx = -24; dx <= 24; ++dx)
        for (int dy = -10; dy <= 10; ++dy) {
            const auto p = At(_game->damageOnScreen + glm::vec2(dx, dy));
            // The comparison adds 1 or 0. All three channels must be bright, so a strongly
            // coloured pixel does not count.
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 20) << "no damage number drawn around (" << _game->damageOnScreen.x << ", "
                         << _game->damageOnScreen.y << ")";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat
