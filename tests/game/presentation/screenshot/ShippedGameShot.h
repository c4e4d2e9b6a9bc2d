#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "app/AppHost.h"
#include "app/AppOptions.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/di/DiContainer.h"
#include "engine/async/Task.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/TutorialFlow.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/PortraitScreenshot.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// The shipped game in a fresh data folder with the test's script running beside it.
class ShippedGameDriver : public App::IGame {
public:
    void Start(App::AppHost& host) override {
        _host = &host;
        _shipped.Start(host);
        OnStarted(_cts.Token());
        ScriptAsync(_cts.Token()).Forget();
    }
    void Stop() override {
        _cts.Cancel();
        Close();
        _shipped.Stop();
    }

protected:
    virtual Engine::Task<> ScriptAsync(Engine::CancellationToken ct) = 0;
    /// Before the script starts, on its token.
    virtual void OnStarted(Engine::CancellationToken) {}
    /// Closes what the script opened while the level still runs: a screen left open at teardown
    /// keeps its run waiting.
    virtual void Close() {}

    App::AppHost* _host = nullptr;
    App::TarnvaleGame _shipped;

private:
    Engine::CancellationTokenSource _cts;
};

/// Runs `game` headless on the shipped content for `frames` frames with its data in `dir`; the
/// last frame is drawn to `png` (`size` pixels, or the host's default at 0 x 0). The exit code.
inline int RunShippedHeadless(App::IGame& game, const std::filesystem::path& dir, const std::filesystem::path& png,
                              long frames, std::vector<App::DeveloperGive> gives = {}, glm::ivec2 size = {}) {
    App::AppOptions options;
    options.Headless = true;
    options.Frames = frames;
    if (size.x > 0 && size.y > 0) {
        options.Width = size.x;
        options.Height = size.y;
    }
    options.Screenshot = png;
    options.Content = SourceDir() / "content";
    options.DataDir = dir / "data";
    options.Gives = std::move(gives);
    App::AppHost host(options);
    return host.Run(game);
}

/// A driven game that shows what the guided chain does not touch. The script sets `shown` once
/// its screen is up and `sample` to the screen point the test checks, then asks the host to quit.
class ShippedGameShot : public ShippedGameDriver {
public:
    bool shown = false;
    glm::vec2 sample{-1.0f};

protected:
    void OnStarted(Engine::CancellationToken ct) override { StopGuidanceAsync(ct).Forget(); }

private:
    /// The pictures are of what the guided chain does not touch: the first level's runner is
    /// stopped as its first step begins, before it asks for the camera or the player's input.
    Engine::Task<> StopGuidanceAsync(Engine::CancellationToken ct) {
        for (;;) {
            Engine::DiContainer* level = _shipped.Game().LevelContainer();
            auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
            auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
            if (flow && (flow->IsChainEnded() || flow->CurrentTutorialStepIndex() >= 0)) {
                if (!flow->IsChainEnded())
                    flow->Stop();
                co_return;
            }
            co_await Engine::Yield(ct);
        }
    }
};

/// A screen point inside a part of a view under the HUD's overlay canvas (its world corners are
/// pixels), at shares of its width and height from its bottom-left corner; off-screen when the part
/// is missing.
inline glm::vec2 PointInside(Engine::Transform* view, const char* part, glm::vec2 share) {
    Engine::Transform* transform = part ? view->Find(part) : view;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
    if (!rect)
        return glm::vec2(-1.0f);
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
}

/// One picture: its file name, the stage the game is scripted to, and what the sampled pixel shows.
template <typename Stage>
struct ShotCase {
    std::string name;
    Stage stage;
    bool (*matches)(Pixel);
};

/// A case's test name: its picture's name with '_' for '-'.
struct ShotCaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    }
};

/// Shoots the case's game for `frames` frames and checks the pixel at its sample.
template <typename Game>
class ShippedGameScreenshot : public PortraitScreenshot<Game>,
                              public ::testing::WithParamInterface<ShotCase<typename Game::Stage>> {
protected:
    void ShootCase(long frames, const char* notShown) {
        const auto& c = this->GetParam();
        const std::string png = c.name + ".png";
        this->Shoot(std::make_unique<Game>(c.stage), frames, png);
        ASSERT_EQ(this->_exitCode, 0);
        ASSERT_TRUE(this->_game->shown) << notShown;
        ASSERT_TRUE(this->_picture->Loaded());
        OfferToDocs(this->_dir.Path() / png);
        const glm::vec2 at = this->_game->sample;
        const Pixel p = this->At(at);
        EXPECT_TRUE(c.matches(p)) << "at " << at.x << "," << at.y << ": " << p.r << "," << p.g << "," << p.b;
    }
};

} // namespace Tarnvale::Testing
