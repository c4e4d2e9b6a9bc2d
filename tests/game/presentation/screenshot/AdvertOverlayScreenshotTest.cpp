/*
 * Plays a rewarded advert over Level_1 in the running game, then checks what the overlay says and
 * how it looks. A coroutine drives the game: it waits for an advert, asks for one, samples the
 * overlay's texts, two screen points and the time scale into public fields, then requests the
 * quit. The fixture completes that run in SetUp, so the test body works only on the recorded
 * fields and the saved picture. The points must be taken while the overlay is up, because the
 * pixel checks look them up in that picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ads/AdvertOverlayScreen.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Services::Ads {
namespace {

/// The shipped game on Level_1: once a rewarded advert has loaded, one is asked for at "get"; the
/// run ends a second into it, with the stand-in's advert drawn over the level.
class Level1WithAdvert : public ::Tarnvale::Testing::ShippedGameShot {
public:
    bool asked = false;
    std::string kind;
    std::string placement;
    glm::vec2 banner{-1.0f};
    glm::vec2 dim{-1.0f};
    // Starts at -1 so that the 0 the test expects can only come from a real reading of the player
    // loop.
    float timeScale = -1.0f;

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<RewardedAdsService> adverts;
        // The level container is null until a level runs, so the service is looked up again each
        // frame. The loop has no limit of its own; the frame count given to Shoot bounds it.
        while (!adverts || !adverts->CanShowRewardedAd()) {
            co_await Engine::Yield(ct);
            if (Engine::DiContainer* level = _shipped.Game().LevelContainer())
                adverts = level->TryResolve<RewardedAdsService>();
        }
        Core::ScriptableId requester;
        requester.GenerateNewGuid();
        asked = adverts->ShowRewardedAd(requester, "get");
        // Counted in frames, because game time is expected to stand still under the advert and
        // could not measure this wait.
        co_await Engine::DelayFrame(60, ct);
        timeScale = Engine::PlayerLoop::Current()->TimeScale();
        for (Engine::GameObject* root : _host->Scenes().DontDestroyOnLoadScene().GetRootGameObjects()) {
            Engine::Transform* card = root->GetTransform()->Find("Card");
            // A root passes for the overlay only when it is active and has both a card and a
            // countdown; the lookups below rely on that and do not test for null.
            if (!root->ActiveInHierarchy() || !card || !root->GetTransform()->Find(AdvertOverlayScreen::CountdownPath))
                continue;
            kind = root->GetTransform()->Find(AdvertOverlayScreen::KindPath)->GetGameObject()->GetComponent<Engine::Text>()->GetText();
            placement =
                root->GetTransform()->Find(AdvertOverlayScreen::PlacementPath)->GetGameObject()->GetComponent<Engine::Text>()->GetText();
            // Corners 0 and 2 are opposite, so the sample lies 12% along the width and half way
            // up: a banner from (100, 600) to (440, 700) gives (140.8, 650).
            const auto corners = static_cast<Engine::RectTransform*>(card->Find("Banner"))->GetWorldCorners();
            // Left of the banner's letters.
            banner = glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * glm::vec2(0.12f, 0.5f);
            dim = glm::vec2(20.0f, 20.0f);
        }
        _host->RequestQuit();
    }

};

class AdvertOverlayScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<Level1WithAdvert> {
protected:
    void SetUp() override {
        Shoot(std::make_unique<Level1WithAdvert>(), 1200, "advert-overlay.png");
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "advert-overlay.png");
    }
};

TEST_F(AdvertOverlayScreenshot, ARewardedAdvertCoversLevel1WithItsKindPlacementAndCountdown) {
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_picture->Loaded());
    // Stops here when no advert was asked for, as the pixel checks would then have no overlay to
    // look at.
    ASSERT_TRUE(_game->asked) << "no rewarded advert loaded within the frames";
    EXPECT_EQ(_game->kind, "Rewarded advert");
    EXPECT_EQ(_game->placement, "Gets what is missing") << "a readable name, not the raw placement";
    EXPECT_EQ(_game->timeScale, 0.0f) << "game time stands still under the advert";
    const auto banner = At(_game->banner);
    // Blue has to lead red by more than 100: red 40 with blue 141 passes, with blue 140 it fails.
    EXPECT_GT(banner.b, banner.r + 100) << "the advert's banner at " << _game->banner.x << "," << _game->banner.y;
    const auto dim = At(_game->dim);
    // A sum under 90 means the three channels average less than 30 out of 255.
    EXPECT_LT(dim.r + dim.g + dim.b, 90) << "the level is dimmed behind the advert";
}

} // namespace
} // namespace Tarnvale::Services::Ads
