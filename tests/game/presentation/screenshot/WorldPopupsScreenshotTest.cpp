/*
 * Runs the shipped game headless up to Level_1, opens a speech bubble, a progress popup, a health
 * popup and the boss bar, and checks the saved picture by pixel colour. The driver's script works
 * inside the game loop: it waits for the level, opens the popups, waits for them to settle, then
 * writes screen points into Samples and asks the host to quit. The test body runs after that and
 * reads those points from the PNG. The points have to be taken by the script, because the views
 * they are measured from belong to the running game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/health/IHealthSource.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui {
namespace {

namespace fs = std::filesystem;

// Searches depth first and tests the object before its children, so with duplicate names the first
// one met on the way down wins. The starting object itself can be the result.
Engine::GameObject* FindNamed(Engine::GameObject* object, const std::string& name) {
    if (object->Name() == name)
        return object;
    for (int i = 0; i < object->GetTransform()->ChildCount(); ++i)
        if (Engine::GameObject* found = FindNamed(object->GetTransform()->GetChild(i)->GetGameObject(), name))
            return found;
    return nullptr;
}

// Goes through the loaded scenes in their order and returns the first match. Null means that
// nothing of that name is loaded yet, which the script takes as a reason to wait another frame.
Engine::Transform* FindInScenes(Engine::SceneManager& scenes, const std::string& name) {
    for (Engine::Scene* scene : scenes.LoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if (Engine::GameObject* found = FindNamed(root, name))
                return found->GetTransform();
    return nullptr;
}

/// A screen point inside a view's part, at shares of its width and height from its bottom-left
/// corner (an overlay canvas: its world corners are pixels).
glm::vec2 Inside(ScreenBase* view, const char* part, glm::vec2 share) {
    Engine::Transform* transform = view->GetTransform()->Find(part);
    // A missing part gives the same (-1, -1) as a sample that was never set.
    if (!transform)
        return glm::vec2(-1.0f);
    // The cast is unchecked, so the part must carry a RectTransform. Corners 0 and 2 are opposite
    // ones: from (100, 50) to (300, 90), a share of {0.5, 0.5} gives (200, 70).
    const auto corners = static_cast<Engine::RectTransform*>(transform)->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
}

/// The boss of the picture: 420 of 600 health and half its shield.
struct BossHealth final : IHealthSource {
    // 420 of 600 fills the bar to 0.7, so a sample at 0.3 of its width lies well inside the fill.
    Engine::ReactiveProperty<float> health{420.0f};
    Engine::ReactiveProperty<float> shield{50.0f};
    const Engine::IReadOnlyReactiveProperty<float>& HealthProp() const override { return health; }
    const Engine::IReadOnlyReactiveProperty<float>& ShieldProp() const override { return shield; }
    float MaxHealth() const override { return 600.0f; }
    float MaxShield() const override { return 100.0f; }
};

/// Where the picture is checked, taken while the popups still run.
struct Samples {
    // Tells a script that reached its end from one that was cut off; allActive separately tells
    // whether the popups were up at that moment.
    bool shown = false;
    bool allActive = false;
    glm::vec2 bossFill{-1.0f};
    glm::vec2 popupFill{-1.0f};
    glm::vec2 popupShield{-1.0f};
    glm::vec2 progressRing{-1.0f};
    glm::vec2 bubble{-1.0f};
};

/// The shipped game in a fresh data folder: once Level_1 runs, a speech bubble over the Sawmill,
/// a progress popup at 0.6 over the TradePost, a health popup at 70 % with a shield over Rock_1
/// and the boss bar; the run ends once the bubble has faded in.
class WorldPopupsGame : public Testing::ShippedGameDriver {
public:

    Samples samples;

private:
    // Drops the boss bar's presenter here instead of leaving it to the destructor, since it was
    // built on a ScreenFactory resolved from the level's container.
    void Close() override { _boss.reset(); }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<Hud::GameplayScreenPresenter> hud;
        Engine::Transform* sawmill = nullptr;
        Engine::Transform* tradePost = nullptr;
        Engine::Transform* rock = nullptr;
        // The four are looked up again on each pass until one pass finds them together. The yield
        // comes first, so the continue for a missing container still gives the game a frame to
        // load in.
        while (!hud || !sawmill || !tradePost || !rock) {
            co_await Engine::Yield(ct);
            Engine::DiContainer* level = _shipped.Game().LevelContainer();
            if (!level)
                continue;
            hud = level->TryResolve<Hud::GameplayScreenPresenter>();
            sawmill = FindInScenes(_host->Scenes(), "Sawmill");
            tradePost = FindInScenes(_host->Scenes(), "TradePost");
            rock = FindInScenes(_host->Scenes(), "Rock_1");
        }
        // Let the level settle behind its loading screen first.
        for (int i = 0; i < 30; ++i)
            co_await Engine::Yield(ct);

        GameplayScreenPopups& popups = hud->ScreenPopups();
        auto speech = popups.ShowScreen<SpeechScreenPresenter, SpeechScreen>(sawmill, ScreenOpenType::Interactable, 0.5f);
        // The callback holds its own copy of the shared pointer, so the presenter it stops is
        // still there when it is called.
        speech->Screen()->Show(30.0f, "Bring wood to the sawmill", [speech] { speech->Stop(); });
        auto progress = popups.ShowScreen<ProgressScreenPresenter, ProgressScreen>(tradePost, ScreenOpenType::Interactable, 0.3f);
        progress->Screen()->SetProgress(0.6f);
        auto health = popups.ShowScreen<HealthPopupScreenPresenter, HealthPopupScreenScreen>(rock, ScreenOpenType::Interactable, 0.0f);
        health->Screen()->GetHealthBarView()->SetHealth(70, 20, 100, 40, false, false);
        _boss = std::make_unique<HealthBarPresenter>(*_shipped.Game().LevelContainer()->Resolve<ScreenFactory>(), _bossHealth);
        // The bar's run is not awaited: it has to stay open while the script goes on to take the
        // samples. The script's token is what cancels it.
        _boss->RunAsync(ScreenOpenType::Auto, ct).Forget();

        // The bubble's fade and the bar's catch-up end well within this.
        for (int i = 0; i < 40; ++i)
            co_await Engine::Yield(ct);
        // The four screens are tested for null before any of them is dereferenced; the short
        // circuit makes this order matter.
        samples.allActive = speech->Screen() && progress->Screen() && health->Screen() && _boss->Screen() &&
                            speech->Screen()->GetGameObject()->ActiveInHierarchy() &&
                            progress->Screen()->GetGameObject()->ActiveInHierarchy() &&
                            health->Screen()->GetGameObject()->ActiveInHierarchy() &&
                            _boss->Screen()->GetGameObject()->ActiveInHierarchy();
        // Inside dereferences its view, so points are taken just when the four screens exist.
        // Otherwise they stay at -1.
        if (samples.allActive) {
            // Left of the amount label, inside the green.
            samples.bossFill = Inside(_boss->Screen(), "Bar/Health/Fill/Bar", {0.3f, 0.5f});
            samples.popupFill = Inside(health->Screen(), "Bar/Health/Fill/Bar", {0.5f, 0.5f});
            samples.popupShield = Inside(health->Screen(), "Bar/Shield/Fill/Bar", {0.5f, 0.5f});
            // The ring between the hole and the edge, half way round: filled at 0.6 either way round.
            samples.progressRing = Inside(progress->Screen(), "Fill", {0.5f, 0.1f});
            // The panel's padding, left of the text.
            samples.bubble = Inside(speech->Screen(), "Bubble", {0.02f, 0.5f});
        }
        // Set even when a popup was missing, so the test can report that apart from a script that
        // never finished.
        samples.shown = true;
        _host->RequestQuit();
    }

    // Declared before _boss, so it is destroyed after the presenter that was given it.
    BossHealth _bossHealth;
    std::unique_ptr<HealthBarPresenter> _boss;
};

using ::Tarnvale::Testing::Pixel;

TEST(WorldPopupsScreenshot, Level1ShowsABubbleAProgressPopupAHealthPopupAndTheBossBar) {
    Testing::TempDir dir;
    const fs::path png = dir.Path() / "world-popups-level1.png";
    WorldPopupsGame game;
    const int exitCode = Testing::RunShippedHeadless(game, dir.Path(), png, 1500, {}, {960, 540});
    EXPECT_EQ(exitCode, 0);
    // Without a finished script there are no points to look at, so the test stops here.
    ASSERT_TRUE(game.samples.shown);
    EXPECT_TRUE(game.samples.allActive);
    const ::Tarnvale::Testing::Picture picture(png);
    ASSERT_TRUE(picture.Loaded());
    ::Tarnvale::Testing::OfferToDocs(png);

    struct Check {
        const char* what;
        glm::vec2 at;
        bool (*matches)(Pixel);
    };
    // The tests compare channels with each other, or their sum with a limit, instead of exact
    // colours, which leaves room for shading and blending. A fill pixel of (60, 180, 70) passes
    // the green test: 180 is above 60 + 60 and above 70 + 40.
    const Check checks[] = {
        {"boss bar fill", game.samples.bossFill, [](Pixel p) { return p.g > p.r + 60 && p.g > p.b + 40; }},
        {"health popup fill", game.samples.popupFill, [](Pixel p) { return p.g > p.r + 60 && p.g > p.b + 40; }},
        {"health popup shield", game.samples.popupShield, [](Pixel p) { return p.b > p.r + 60 && p.b > p.g; }},
        {"progress ring", game.samples.progressRing, [](Pixel p) { return p.r > p.b + 100 && p.g > p.b + 60; }},
        {"speech bubble panel", game.samples.bubble, [](Pixel p) { return p.r + p.g + p.b < 200; }},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong region with its
    // point and colour.
    for (const Check& check : checks) {
        const Pixel p = picture.At(check.at);
        EXPECT_TRUE(check.matches(p)) << check.what << " at " << check.at.x << "," << check.at.y << ": " << p.r << ","
                                      << p.g << "," << p.b;
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui
