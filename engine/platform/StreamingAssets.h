#pragma once

#include <filesystem>

#include "engine/platform/IStreamingAssets.h"

namespace Engine {

class PlayerLoop;
class ThreadPool;

/// Streaming assets read from a folder on disk, on the engine's thread pool, timed on the frame
/// loop's real time. A read that times out is abandoned, not stopped: its worker finishes (or
/// stays blocked) on its own and its result is dropped.
class StreamingAssets final : public IStreamingAssets {
public:
    /// `loop` null: PlayerLoop::Current() at each read. `pool` null: ThreadPool::Shared().
    explicit StreamingAssets(std::filesystem::path root, PlayerLoop* loop = nullptr, ThreadPool* pool = nullptr);

    Task<std::string> ReadTextAsync(std::string relativePath, double timeoutSeconds, CancellationToken ct,
                                    Progress progress = {}) override;

    const std::filesystem::path& Root() const { return _root; }

    /// `relativePath` under `root`; ArgumentException when it is absolute, empty or uses "..".
    static std::filesystem::path Resolve(const std::filesystem::path& root, const std::string& relativePath);

private:
    std::filesystem::path _root;
    PlayerLoop* _loop;
    ThreadPool* _pool;
};

} // namespace Engine
