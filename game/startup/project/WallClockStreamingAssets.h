#pragma once

#include <memory>
#include <string>

#include "engine/platform/IStreamingAssets.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Startup {

/// Streaming assets whose read time-out is measured on the wall clock. The engine's reader
/// measures it in the loop's stepped time, which a headless run steps faster than real time, so
/// a slow disk under load would time the config read out after a fraction of the time allowed.
/// The inner read runs without a time-out of its own and is cancelled when the wall-clock one
/// passes. Main thread.
class WallClockStreamingAssets final : public Engine::IStreamingAssets {
public:
    /// `loop` is the loop the wait runs on; it must outlive every read.
    WallClockStreamingAssets(std::shared_ptr<Engine::IStreamingAssets> inner, Engine::PlayerLoop* loop);

    /// The inner read's text or failure; TimeoutException after `timeoutSeconds` of real time
    /// (the inner read is then cancelled and has ended); OperationCanceledException when `ct` is
    /// cancelled.
    Engine::Task<std::string> ReadTextAsync(std::string relativePath, double timeoutSeconds, Engine::CancellationToken ct,
                                            Progress progress = {}) override;

private:
    std::shared_ptr<Engine::IStreamingAssets> _inner;
    Engine::PlayerLoop* _loop;
};

} // namespace Tarnvale::Startup
