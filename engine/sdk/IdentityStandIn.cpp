/*
 * Answers user-id requests from a small JSON state file, making the id on first need. A request
 * copies the scripted outcome, does the file work on the thread pool, returns to the main thread,
 * waits the set frames, then records the outcome and ends. A scripted failure or exception skips
 * the file work, so no id is read or stored.
 */
#include "engine/sdk/IdentityStandIn.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/AtomicFile.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

namespace {
std::string NewUuid() {
    std::mt19937_64 random(RunSeed::Next64());
    std::uint64_t high = random();
    std::uint64_t low = random();
    // The masks clear the fixed bits before setting them: the third group starts with 4, and a
    // fourth group starting with hex f starts with b instead (f & 3 = 3, 3 | 8 = b).
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;   // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}
} // namespace

IdentityStandIn::IdentityStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                                 std::filesystem::path stateFile)
    : _log(std::move(log)), _loop(std::move(loop)), _stateFile(std::move(stateFile)) {
    if (!_log || !_loop)
        throw ArgumentNullException("IdentityStandIn needs a log and a loop");
}

Task<OperationResult<std::string>> IdentityStandIn::RequestUserIdAsync() { return RequestAsync(shared_from_this()); }

std::string IdentityStandIn::ReadOrCreateId() {
    if (auto text = AtomicFile::Read(_stateFile)) {
        // Parsing without exceptions turns broken text into a discarded value, which is no object,
        // so it ends like a missing or empty id: an error line, then a new id written over the
        // file.
        auto state = nlohmann::json::parse(*text, nullptr, false);
        if (state.is_object() && state.contains("user_id") && state["user_id"].is_string() &&
            !state["user_id"].get<std::string>().empty())
            return state["user_id"].get<std::string>();
        Log::Error("[Identity] '{}' has no text \"user_id\"; issuing a new id", _stateFile.string());
    }
    std::string id = NewUuid();
    AtomicFile::Write(_stateFile, nlohmann::json{{"user_id", id}}.dump());
    return id;
}

Task<OperationResult<std::string>> IdentityStandIn::RequestAsync(std::shared_ptr<IdentityStandIn> self) {
    ++self->_requestCount;
    // Copied before the first suspension, so SetFailure or SetThrow during a running request
    // affects only later ones.
    const auto failure = self->_failure;
    const auto thrown = self->_throw;
    std::string id;
    std::string error;
    if (!failure && !thrown) {
        co_await SwitchToThreadPool();
        try {
            id = self->ReadOrCreateId();
        } catch (const std::exception& e) {
            // Kept as text because C++ allows no co_await in a handler, and the switch back to the
            // main thread must happen on failure too.
            error = e.what();
        }
        co_await SwitchToMainThread({}, self->_loop.get());
    }
    co_await DelayFrame(self->_delayFrames, {}, self->_loop.get());
    // A scripted exception wins when a failure is set as well.
    if (thrown) {
        self->_log->Record("RequestUserId", {{"threw", *thrown}});
        throw InvalidOperationException(*thrown);
    }
    if (failure || !error.empty()) {
        const std::string message = failure ? *failure : error;
        self->_log->Record("RequestUserId", {{"success", false}, {"message", message}});
        co_return OperationResult<std::string>("", false, message);
    }
    self->_log->Record("RequestUserId", {{"success", true}, {"user_id", id}});
    co_return OperationResult<std::string>(id, true, "");
}

} // namespace Engine
