#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/startup/GameStartup.h"
#include "game/progression/TutorialFlow.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui {
namespace {

namespace fs = std::filesystem;
using ::Tarnvale::Testing::Pixel;

/// Where each icon's picture has a colour of its own, in its drawing's 128 units from the top
/// left, and what that colour is like; a box of one colour with a letter matches none of them
/// together with the clear corner.
struct IconMark {
    const char* sprite;
    glm::vec2 point;
    bool (*matches)(Pixel);
};

bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Green(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 20; }
bool Red(Pixel p) { return p.r > p.g + 80 && p.r > p.b + 80; }
bool Gold(Pixel p) { return p.r > 170 && p.g > 120 && p.b < 110; }
bool Cream(Pixel p) { return p.r > 200 && p.g > 190 && p.b > 160; }
bool Brown(Pixel p) { return p.r > p.g + 20 && p.g > p.b + 10; }
bool Blue(Pixel p) { return p.b > p.r + 50 && p.b > 150; }
bool Grey(Pixel p) { return std::abs(p.r - p.b) < 40 && std::abs(p.r - p.g) < 40 && p.r > 90; }

const IconMark kMarks[] = {
    {"Icon_Pause", {45, 64}, White},      {"Icon_Shop", {64, 90}, White},      {"Icon_Quests", {46, 60}, Green},
    {"Icon_Inventory", {52, 84}, Brown},  {"Icon_Map", {28, 60}, Cream},       {"Icon_Craft", {77, 71}, Brown},
    {"Icon_Advert", {62, 62}, Green},     {"Icon_NoAds", {64, 63}, Red},       {"Icon_Offer", {30, 84}, Red},
    {"Icon_Coins", {64, 102}, Gold},      {"Icon_Crystals", {64, 30}, Blue},   {"Icon_Wood", {50, 66}, Brown},
    {"Icon_Stone", {86, 80}, Grey},       {"Icon_Metal", {64, 72}, Grey},      {"Icon_AttackPower", {80, 46}, White},
    {"Icon_Axe", {92, 30}, Grey},
    {"Icon_Booster", {60, 62}, Gold},
};

const IconMark* MarkOf(const std::string& sprite) {
    for (const IconMark& mark : kMarks)
        if (sprite == mark.sprite)
            return &mark;
    return nullptr;
}

/// An icon on screen: its sprite, the point of its mark and its clear top-left corner.
struct Shown {
    std::string sprite;
    glm::vec2 mark{-1.0f};
    glm::vec2 corner{-1.0f};
};

/// Every active image named `Icon` below `root` (the HUD's buttons and counters).
void CollectIcons(Engine::Transform* root, std::vector<Shown>& out) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (!child->GetGameObject()->ActiveInHierarchy())
            continue;
        auto* image = child->GetGameObject()->GetComponent<Engine::Image>();
        if (child->GetGameObject()->Name() == "Icon" && image) {
            const auto corners = static_cast<Engine::RectTransform*>(child)->GetWorldCorners();
            const glm::vec2 min(corners[0]), size = glm::vec2(corners[2]) - glm::vec2(corners[0]);
            const IconMark* mark = MarkOf(image->SpriteName());
            Shown shown{image->SpriteName()};
            if (mark)
                shown.mark = min + size * glm::vec2(mark->point.x / 128.0f, 1.0f - mark->point.y / 128.0f);
            shown.corner = min + size * glm::vec2(3.0f / 128.0f, 1.0f - 3.0f / 128.0f);
            out.push_back(shown);
        }
        CollectIcons(child, out);
    }
}

Engine::Transform* FindHud(Engine::Transform* at) {
    if (at->GetGameObject()->GetComponent<Hud::GameplayScreen>())
        return at;
    for (int i = 0; i < at->ChildCount(); ++i)
        if (Engine::Transform* found = FindHud(at->GetChild(i)))
            return found;
    return nullptr;
}

Engine::Transform* FindHud(Engine::SceneManager& scenes) {
    for (Engine::Scene* scene : scenes.LoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if (Engine::Transform* found = FindHud(root->GetTransform()))
                return found;
    return nullptr;
}

/// The shipped game in a fresh data folder, Wood, Stone and Metal given at the start: once
/// Level_1's HUD has settled, where its icons are; then the run ends.
class HudGame : public Testing::ShippedGameDriver {
public:
    std::vector<Shown> icons;

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<Hud::GameplayScreenPresenter> hud;
        while (!hud) {
            co_await Engine::Yield(ct);
            if (Engine::DiContainer* level = _shipped.Game().LevelContainer())
                hud = level->TryResolve<Hud::GameplayScreenPresenter>();
        }
        (void)hud;
        // The picture is of the HUD alone: the chain's runner stops as its first step begins, so
        // no task card lies over the counters.
        for (;;) {
            auto world = _shipped.Game().LevelContainer()->TryResolve<World::WorldObjectsService>();
            auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
            if (flow && (flow->IsChainEnded() || flow->CurrentTutorialStepIndex() >= 0)) {
                if (!flow->IsChainEnded())
                    flow->Stop();
                break;
            }
            co_await Engine::Yield(ct);
        }
        // The loading screen fades and the given amounts' counters show.
        for (int i = 0; i < 150; ++i)
            co_await Engine::Yield(ct);
        if (Engine::Transform* screen = FindHud(_host->Scenes()))
            CollectIcons(screen, icons);
        _host->RequestQuit();
    }
};

TEST(HudScreenshot, Level1ShowsEveryCounterAndButtonWithItsIconInThePortraitWindow) {
    Testing::TempDir dir;
    const fs::path png = dir.Path() / "hud-level1-icons.png";
    HudGame game;
    const int exitCode = Testing::RunShippedHeadless(game, dir.Path(), png, 1500, {{"Wood", 12, 1}, {"Stone", 8, 1}, {"Metal", 3, 1}});
    EXPECT_EQ(exitCode, 0);
    const ::Tarnvale::Testing::Picture picture(png);
    ASSERT_TRUE(picture.Loaded());
    // The window's default: a phone held upright.
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    ::Tarnvale::Testing::OfferToDocs(png);

    std::vector<std::string> sprites;
    for (const Shown& icon : game.icons)
        sprites.push_back(icon.sprite);
    // The inventory button waits for the backpack, which a fresh camp does not own; the shop and
    // quests buttons wait behind their unlocks, which a fresh Level_1 has not reached.
    for (const char* expected : {"Icon_Pause", "Icon_Coins", "Icon_Crystals", "Icon_Wood", "Icon_Stone", "Icon_Metal"})
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), expected), sprites.end()) << expected << " is not shown";
    for (const Shown& icon : game.icons) {
        const IconMark* mark = MarkOf(icon.sprite);
        ASSERT_NE(mark, nullptr) << "an icon shows '" << icon.sprite << "'";
        const Pixel at = picture.At(icon.mark);
        EXPECT_TRUE(mark->matches(at)) << icon.sprite << " at its mark: " << at.r << "," << at.g << "," << at.b;
        // The drawing's clear corner shows the dark panel behind, not a box of the icon's colour.
        const Pixel corner = picture.At(icon.corner);
        EXPECT_LT(corner.r + corner.g + corner.b, 240) << icon.sprite << " corner: " << corner.r << "," << corner.g << ","
                                                        << corner.b;
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui
