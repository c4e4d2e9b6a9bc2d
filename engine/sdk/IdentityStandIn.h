#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/IIdentitySdk.h"

namespace Engine {

class PlayerLoop;
class SdkCallLog;
class ThreadPool;

/// The identity service on the desktop. It issues a random id (a UUID text) on the first request
/// and keeps it in its state file ("<persistent data>/sdk/identity_state.json"), so every later
/// request, in this run or another, gets the same id. The file is read and written on the thread
/// pool, like a network call, and the request ends on the main thread after a scriptable number of
/// frames. Tests script a failure (IsSuccess false with a message) or an exception. Calls go to
/// "identity.jsonl".
class IdentityStandIn final : public IIdentitySdk, public std::enable_shared_from_this<IdentityStandIn> {
public:
    static constexpr const char* LogName = "identity";
    static constexpr const char* StateFileName = "identity_state.json";

    IdentityStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                    std::filesystem::path stateFile);

    Task<OperationResult<std::string>> RequestUserIdAsync() override;

    /// Tests: the next requests fail with `message` (none: they succeed again).
    void SetFailure(std::optional<std::string> message) { _failure = std::move(message); }
    /// Tests: the next requests throw an exception with `message` (none: they do not).
    void SetThrow(std::optional<std::string> message) { _throw = std::move(message); }
    /// Frames a request takes after the thread-pool part (default 1).
    void SetDelayFrames(int frames) { _delayFrames = frames; }
    int RequestCount() const { return _requestCount; }

private:
    static Task<OperationResult<std::string>> RequestAsync(std::shared_ptr<IdentityStandIn> self);
    /// Reads or creates the id (thread pool); throws IOException when the file can not be written.
    std::string ReadOrCreateId();

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<PlayerLoop> _loop;
    std::filesystem::path _stateFile;
    std::optional<std::string> _failure;
    std::optional<std::string> _throw;
    int _delayFrames = 1;
    int _requestCount = 0;
};

} // namespace Engine
