/*
 * Runs the shipped game from a script, surrounds the player with four pooled Crawlers, and checks
 * both the game state and the picture. The script runs as a coroutine inside the game: it waits
 * for the level, places everyone, lets them close in, then stores its findings in public fields
 * and asks the host to quit. The test body reads those fields once Shoot has returned, and looks
 * up the picture's pixels at the screen points the script stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemySkinId.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/core/ids/Guid.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Combat {
namespace {

/// The shipped camp with the player on the open ground north of the camp and four Crawlers from its
/// creature pool brought round him, as a spawner brings them; the picture is taken once they have
/// closed in on him.
class CrawlersRoundThePlayer : public ::Tarnvale::Testing::ShippedGameShot {
public:
    static constexpr int kCrawlers = 4;


    // How many Crawlers have this very player as their target at the picture.
    int following = 0;
    /// Where each Crawler's body is centred on the screen at the picture.
    std::vector<glm::vec2> bodiesOnScreen;

private:
    // Gives null while there is no level, no world service or no player yet, so the script can
    // call it every frame until he turns up.
    Player::PlayerFlow* FindPlayer() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    }
    template <typename T>
    static std::shared_ptr<T> IdOf(const char* text) {
        auto id = std::make_shared<T>();
        // The parse result is dereferenced unchecked, so the text must be a valid guid.
        id->SetGuid(*Core::Guid::TryParse(text));
        return id;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        Player::PlayerFlow* player = nullptr;
        while (!(player = FindPlayer()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(20, ct);
        player->Motion()->Teleport({0, 0, 8}, glm::quat(1, 0, 0, 0));
        // The camera settles on his new place.
        co_await Engine::DelayFrame(40, ct);
        // Safe to dereference here, as the player was found through this same container.
        Engine::DiContainer& level = *_shipped.Game().LevelContainer();
        auto world = level.Resolve<World::WorldObjectsService>();
        auto& pool = level.Resolve<World::GameplayPoolsService>()->Get<CreaturesPool>();
        Engine::Transform* parent = player->GetTransform()->Parent();
        const auto crawler = IdOf<CreatureId>("781d342690d34280ba4532ec9c6f3d68");
        const auto skin = IdOf<EnemySkinId>("accf5e07f0f24d8ea09d40a003e167f2");
        // A fresh id stands in for the spawner that would normally bring the Crawlers.
        const auto spawner = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        // Read after the teleport, so the ring is laid round his new place.
        const glm::vec3 centre = player->GetTransform()->Position();
        std::vector<EnemyFlow*> crawlers;
        for (int i = 0; i < kCrawlers; ++i) {
            // Quarter turns on a circle of 3 m: i = 0 stands at +x, i = 1 at +z, i = 2 at -x and i
            // = 3 at -z.
            const float angle = 6.2831853f * static_cast<float>(i) / kCrawlers;
            const glm::vec3 at = centre + glm::vec3(3.0f * std::cos(angle), 0, 3.0f * std::sin(angle));
            Engine::Transform* home = parent->GetGameObject()->CreateChild("CrawlerHome" + std::to_string(i))->GetTransform();
            home->SetPosition(at);
            Engine::GameObject* object = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(pool, *crawler, false);
            auto* enemy = object->GetComponent<EnemyFlow>();
            // Arguments, parent and position are all set before the object is activated and its
            // flow started, so the Crawler begins with its own skin, home and place.
            enemy->SetArgs({spawner, skin, home, "Crawler"});
            object->GetTransform()->SetParent(parent, true);
            object->GetTransform()->SetPosition(at);
            object->SetActive(true);
            world->AddObject(*enemy);
            // Not awaited: the flow goes on beside the script, which would otherwise wait here for
            // the first Crawler.
            enemy->RunAsync().Forget();
            crawlers.push_back(enemy);
        }
        // They notice him and close in, as near as keeping clear of one another lets them.
        co_await Engine::DelayFrame(150, ct);
        for (EnemyFlow* enemy : crawlers) {
            auto* work = enemy->GetGameObject()->GetComponentInChildren<EnemyWork>(true);
            // Adds 1 or 0; a Crawler without a work counts as not following.
            following += work && work->PlayerTarget() == player;
            // Without a main camera the list stays empty, and the count of drawn bodies in the
            // test then fails at 0.
            if (Engine::Camera::Main())
                bodiesOnScreen.push_back(
                    glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(enemy->GetTransform()->Position() + glm::vec3(0, 0.8f, 0))));
        }
        // Set last, so a run cut off earlier leaves it false and the test says so.
        shown = true;
        _host->RequestQuit();
    }

};

class CrawlersScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<CrawlersRoundThePlayer> {};

TEST_F(CrawlersScreenshot, FourCrawlersCloseInOnThePlayer) {
    Shoot(std::make_unique<CrawlersRoundThePlayer>(), 2400, "crawlers-level1.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "crawlers-level1.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the crawlers did not come within the frames";
    EXPECT_EQ(_game->following, CrawlersRoundThePlayer::kCrawlers) << "every one hunts the player";
    ASSERT_TRUE(_picture->Loaded());
    // Each body is drawn in the Crawlers' bright green where it stands, over grass of a duller one.
    int drawn = 0;
    for (const glm::vec2& body : _game->bodiesOnScreen) {
        const auto p = At(body);
        // Green must lead red by a ratio and blue by a margin: (60, 200, 60) passes, as 200 > 96
        // and 200 > 100, while a grass-like (110, 150, 60) fails, as 150 < 176.
        drawn += p.g > p.r * 1.6f && p.g > p.b + 40;
    }
    EXPECT_GE(drawn, CrawlersRoundThePlayer::kCrawlers - 1) << "one may stand behind the player";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat
