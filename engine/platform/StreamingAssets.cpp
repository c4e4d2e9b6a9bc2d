/*
 * Reads a text file on a pool thread while the calling coroutine waits on the frame loop.
 * ReadTextAsync posts a ReadJob, polls its done flag once the wait begins, and then returns the
 * text, rethrows the worker's exception or reports a timeout. The job is owned by both sides, so
 * the waiting side can leave early without pulling memory from under the worker.
 */
#include "engine/platform/StreamingAssets.h"

#include <atomic>
#include <exception>
#include <memory>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {
namespace {

// Shared between the waiting task and the worker, so either may go first.
struct ReadJob final : ThreadPoolItem {
    std::filesystem::path path;
    std::string text;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    std::shared_ptr<ReadJob> self; // keeps the job alive until the worker is through

    void Run() noexcept override {
        try {
            auto content = AtomicFile::Read(path);
            if (!content)
                throw IOException("Streaming asset '" + path.string() + "' does not exist");
            text = std::move(*content);
        } catch (...) {
            failure = std::current_exception();
        }
        // Moving self into a local breaks the job's ownership of itself, yet keeps it alive until
        // Run returns. This must precede the store: once done is visible, the waiting side may
        // drop its own reference.
        auto keep = std::move(self);
        done.store(true, std::memory_order_release);
    }
};

} // namespace

StreamingAssets::StreamingAssets(std::filesystem::path root, PlayerLoop* loop, ThreadPool* pool)
    : _root(std::move(root)), _loop(loop), _pool(pool) {}

std::filesystem::path StreamingAssets::Resolve(const std::filesystem::path& root, const std::string& relativePath) {
    std::filesystem::path relative(relativePath);
    // Joining an absolute path with operator/ would discard root. "C:a.txt" on Windows has a root
    // name without being absolute, hence the separate test.
    if (relativePath.empty() || relative.is_absolute() || relative.has_root_name())
        throw ArgumentException("Streaming asset path must be relative to the streaming assets folder: '" +
                                relativePath + "'");
    // Compares whole path parts, so "a/../b.txt" is refused but "a..b.txt" is accepted.
    for (const auto& part : relative)
        if (part == "..")
            throw ArgumentException("Streaming asset path must stay inside the streaming assets folder: '" +
                                    relativePath + "'");
    return root / relative;
}

Task<std::string> StreamingAssets::ReadTextAsync(std::string relativePath, double timeoutSeconds,
                                                 CancellationToken ct, Progress progress) {
    ct.ThrowIfCancellationRequested();
    PlayerLoop* loop = _loop ? _loop : PlayerLoop::Current();
    if (!loop)
        throw InvalidOperationException("Streaming assets are read on the frame loop, and none runs");
    auto job = std::make_shared<ReadJob>();
    job->path = Resolve(_root, relativePath);
    // Set after Resolve, which may throw; a job already owning itself but never run would not be
    // freed.
    job->self = job;
    const double start = loop->RealtimeSinceStartup();
    bool timedOut = false;
    (_pool ? *_pool : ThreadPool::Shared()).Post(job.get());
    if (progress)
        progress(0.0f);
    co_await WaitUntil(
        [&] {
            // Checked before the clock, so a finished read succeeds even when the frame comes
            // late. The acquire pairs with the worker's release and makes text and failure
            // readable.
            if (job->done.load(std::memory_order_acquire))
                return true;
            timedOut = loop->RealtimeSinceStartup() - start >= timeoutSeconds;
            return timedOut;
        },
        ct, PlayerLoopTiming::Update, loop);
    // Must come before any look at failure or text, which the worker may still be writing after a
    // timeout.
    if (timedOut)
        throw TimeoutException("Reading streaming asset '" + relativePath + "' timed out after " +
                               std::to_string(timeoutSeconds) + " s");
    if (job->failure)
        std::rethrow_exception(job->failure);
    if (progress)
        progress(1.0f);
    co_return std::move(job->text);
}

} // namespace Engine
