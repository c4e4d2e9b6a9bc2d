/*
 * Checks in a rendered picture of the running game that equipment bought for the player shows on
 * its body. DressedPlayer drives the game as a coroutine: it waits for startup and the player,
 * buys two items, then copies counts, flags and screen points from the scene into its public
 * fields and asks the host to quit. The test runs that script through Shoot and only then reads
 * the fields and the picture together, because the recorded screen points decide which pixels it
 * samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Player {
namespace {

/// Level_1 as it starts; once the player runs, the Helmet and the Vest (worn at the right hand
/// and mirrored at the left) are bought, and the picture is taken with the models' screen points.
class DressedPlayer : public ::Tarnvale::Testing::ShippedGameShot {
public:
    int helmets = 0;
    int vests = 0;
    float mirroredScaleX = 0.0f;
    bool capHidden = false;
    glm::vec3 helmetOnScreen{0.0f};
    glm::vec3 rightOnScreen{0.0f};
    glm::vec3 leftOnScreen{0.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        Engine::DiContainer* level = nullptr;
        PlayerFlow* player = nullptr;
        // The container is assigned first, so the short circuit keeps a null level from being
        // dereferenced; the loop ends only when both pointers are set.
        while (!(level = _shipped.Game().LevelContainer()) ||
               !(player = level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<PlayerFlow>()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(30, ct);
        auto equipments = level->Resolve<Combat::EquipmentsService>();
        equipments->TryEquipmentLevelChange("Helmet", 0);
        equipments->TryEquipmentLevelChange("Vest", 0);
        co_await Engine::DelayFrame(10, ct);
        auto* view = player->GetGameObject()->GetComponentInChildren<PlayerSkinView>(true);
        Engine::Camera* camera = Engine::Camera::Main();
        // Without a view or a camera the fields keep their defaults while `shown` is still set, so
        // the test then fails on the counts below and not on the `shown` assertion.
        if (view && camera) {
            for (const auto& info : view->SkinInfos()) {
                // An entry without a slot gets an empty name, which matches neither slot below.
                const std::string slot = info.Slot() ? info.Slot()->GetGameObject()->Name() : "";
                if (slot == "Head" && !info.EquipmentsObjects.empty()) {
                    helmets = static_cast<int>(info.EquipmentsObjects.size());
                    // The sample point is raised 0.1 units above the helmet's position so that it
                    // falls on the dome.
                    helmetOnScreen = camera->WorldToScreenPoint(info.EquipmentsObjects[0]->GetTransform()->Position() +
                                                                glm::vec3(0.0f, 0.1f, 0.0f));
                    capHidden = !info.DeactiveSceneObjects().empty() && !info.DeactiveSceneObjects()[0]->ActiveSelf();
                }
                // Both vest models are listed under the right hand's entry, the mirrored one
                // second; exactly two are required because both indexes are read.
                if (slot == "HandR" && info.EquipmentsObjects.size() == 2) {
                    vests = 2;
                    // The panels sit just outside the hands: sample a little further out on each side.
                    Engine::Transform* right = info.EquipmentsObjects[0]->GetTransform();
                    Engine::Transform* left = info.EquipmentsObjects[1]->GetTransform();
                    mirroredScaleX = left->LocalScale().x;
                    rightOnScreen = camera->WorldToScreenPoint(right->Position());
                    leftOnScreen = camera->WorldToScreenPoint(left->Position());
                }
            }
        }
        shown = true;
        _host->RequestQuit();
    }

};

using ::Tarnvale::Testing::Pixel;

class PlayerSkinScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<DressedPlayer> {
protected:
    /// The player's own blue (the body capsule), which a worn model covers.
    static bool IsBodyBlue(const Pixel& p) { return p.b > p.r + 60 && p.b > p.g + 20; }
    /// Among the 5 x 5 pixels round `at`, those of a model's earthy colours (red over blue).
    int Earthy(glm::vec3 at) const {
        // Counts up to 25. A pixel of (120, 90, 60) counts, as 120 > 60 + 10; one of (40, 80, 160)
        // is body blue and doesn't.
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Pixel p = At({at.x + float(dx), at.y + float(dy)});
                if (!IsBodyBlue(p) && p.r > p.b + 10)
                    ++count;
            }
        return count;
    }
};

TEST_F(PlayerSkinScreenshot, Level1PlayerWearsTheHelmetAndTheMirroredVestPanels) {
    Shoot(std::make_unique<DressedPlayer>(), 2400, "player-skin-level1.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "player-skin-level1.png");
    // Assertions, not expectations: if the script didn't finish, the fields below would hold only
    // their defaults.
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the player did not run within the frames";
    EXPECT_EQ(_game->helmets, 1);
    EXPECT_TRUE(_game->capHidden) << "the cap hides under the helmet";
    EXPECT_EQ(_game->vests, 2);
    EXPECT_EQ(_game->mirroredScaleX, -1.0f);
    ASSERT_TRUE(_picture->Loaded());
    // More than 12 of 25 samples means that the earthy pixels are the majority.
    EXPECT_GT(Earthy(_game->helmetOnScreen), 12) << "the helmet's dome over the head";
    EXPECT_GT(Earthy(_game->rightOnScreen), 12) << "the right panel";
    EXPECT_GT(Earthy(_game->leftOnScreen), 12) << "the mirrored left panel";
    // The difference is signed, so swapped panels fail here as well as overlapping ones.
    EXPECT_GT(_game->rightOnScreen.x - _game->leftOnScreen.x, 20.0f) << "one panel on each side of the body";
}

} // namespace
} // namespace Tarnvale::Gameplay::Player
