#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppHost.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// A headless run of a scripted game drawn into a 540 x 960 picture in a temporary folder, then
/// read back; the game and the host stay until the test ends, so checks can read both.
template <typename Game>
class PortraitScreenshot : public ::testing::Test {
protected:
    /// Runs `game` for at most `frames` frames; the picture is `name` in the temporary folder.
    void Shoot(std::unique_ptr<Game> game, long frames, const std::string& name) {
        App::AppOptions options;
        options.Headless = true;
        options.Frames = frames;
        options.Width = 540;
        options.Height = 960;
        options.Screenshot = _dir.Path() / name;
        options.Content = SourceDir() / "content";
        options.DataDir = _dir.Path() / "data";
        _host = std::make_unique<App::AppHost>(options);
        _game = std::move(game);
        _exitCode = _host->Run(*_game);
        _picture = std::make_unique<Picture>(*options.Screenshot);
    }
    void TearDown() override {
        _picture.reset();
        _game.reset();
        _host.reset();
    }

    Pixel At(glm::vec2 screen) const { return _picture->At(screen); }

    TempDir _dir;
    std::unique_ptr<App::AppHost> _host;
    std::unique_ptr<Game> _game;
    int _exitCode = -1;
    std::unique_ptr<Picture> _picture;
};

} // namespace Tarnvale::Testing
