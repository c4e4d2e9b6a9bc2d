#pragma once

namespace Tarnvale::App {

class AppHost;

/// What the host runs: the game's start-up. The host calls Start once after the engine is up
/// (loop, scenes, content, window) and before the first frame, and Stop once after the last
/// frame, while everything still exists.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void Start(AppHost& host) = 0;
    virtual void Stop() {}
};

} // namespace Tarnvale::App
