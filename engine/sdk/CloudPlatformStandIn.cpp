/*
 * Plays the cloud platform locally: dependency check, analytics calls, anonymous sign-in and ID
 * tokens. The signed-in user is a random uid kept in _uid and in a small state file, which the
 * dependency check reads back on a later run. Sign-in and token requests are coroutines that hold
 * only a weak reference plus the lifetime token, so a pending one does not keep the object alive
 * and is cancelled by the destructor. Tokens are signed by CloudIdToken with the configured
 * secret.
 */
#include "engine/sdk/CloudPlatformStandIn.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/IUtcClock.h"
#include "engine/sdk/CloudIdToken.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

namespace {
std::string NewUid() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 random(RunSeed::Next());
    // Inclusive bounds for the 62 letters and digits; the terminating zero is not reachable.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string uid;
    for (int i = 0; i < 28; ++i)
        uid.push_back(kLetters[pick(random)]);
    return uid;
}

// Work handed to the thread pool and watched from the main thread: nothing is posted back, so a
// frame loop that ends first is never touched.
struct PoolJob final : ThreadPoolItem {
    std::function<void()> work;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    std::shared_ptr<PoolJob> self; // keeps the job alive until the worker is through

    void Run() noexcept override {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Taking the reference out of the member breaks the job's cycle on itself. The local copy
        // holds the job until Run returns, even if the waiter sees done and drops its own
        // reference first.
        auto keep = std::move(self);
        // The release store pairs with the acquire load in OnPoolAsync, so a waiter that sees done
        // also sees failure.
        done.store(true, std::memory_order_release);
    }
};

// Runs work on a pool thread and resumes through the given loop, which polls done on its Update
// timing. An exception thrown by work is rethrown to the awaiting coroutine.
Task<> OnPoolAsync(std::function<void()> work, CancellationToken ct, PlayerLoop* loop) {
    auto job = std::make_shared<PoolJob>();
    job->work = std::move(work);
    // Set before Post, because a worker may start at once. If the wait is cancelled, this
    // reference alone keeps the job alive while the work runs to its end.
    job->self = job;
    ThreadPool::Shared().Post(job.get());
    auto finished = [job] { return job->done.load(std::memory_order_acquire); };
    co_await WaitUntil(finished, ct, PlayerLoopTiming::Update, loop);
    if (job->failure)
        std::rethrow_exception(job->failure);
}

nlohmann::json ParameterJson(const CloudEventParameter& parameter) {
    return std::visit(
        [](const auto& value) -> nlohmann::json {
            using V = std::decay_t<decltype(value)>;
            // An empty parameter becomes JSON null; the other alternatives convert by their own
            // type.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else
                return value;
        },
        parameter.Value);
}
} // namespace

const char* CloudDependencyStatusName(CloudDependencyStatus status) {
    switch (status) {
    case CloudDependencyStatus::Available: return "Available";
    case CloudDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case CloudDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case CloudDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case CloudDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case CloudDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case CloudDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case CloudDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

CloudPlatformStandIn::CloudPlatformStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                                           std::shared_ptr<IUtcClock> clock, std::filesystem::path stateFile,
                                           std::string secret)
    : _log(std::move(log)), _loop(std::move(loop)), _clock(std::move(clock)), _stateFile(std::move(stateFile)),
      _secret(std::move(secret)) {
    if (!_log || !_loop || !_clock)
        throw ArgumentNullException("CloudPlatformStandIn needs a log, a loop and a clock");
}

CloudPlatformStandIn::~CloudPlatformStandIn() {
    // Ends the frame waits of pending sign-ins and token requests. Cancelling comes first, while
    // the source is still usable.
    _lifetime.Cancel();
    _lifetime.Dispose();
}

std::vector<std::string> CloudPlatformStandIn::DebugModePreferenceKeys() const {
    return {"cloud_analytics_debug_mode", "cloud_analytics_verbose_logging"};
}

// Needs the object to be owned by a shared_ptr. The strong reference passed on keeps it alive
// while the check runs on a pool thread.
Task<CloudDependencyStatus> CloudPlatformStandIn::CheckAndFixDependenciesAsync() { return CheckAsync(shared_from_this()); }

Task<CloudDependencyStatus> CloudPlatformStandIn::CheckAsync(std::shared_ptr<CloudPlatformStandIn> self) {
    // Read before the switch, so the result reflects the status at the time of the call.
    const CloudDependencyStatus status = self->_status;
    co_await SwitchToThreadPool();
    std::string uid;
    // With any other status the uid and the default-app flag stay untouched, and the log says
    // signed_in false.
    if (status == CloudDependencyStatus::Available) {
        uid = self->ReadUid();
        self->_uid = uid;
        self->_hasDefaultApp = true;
    }
    self->_log->Record("CheckAndFixDependencies",
                       {{"status", CloudDependencyStatusName(status)}, {"signed_in", !uid.empty()}});
    co_return status;
}

void CloudPlatformStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
    _collectionEnabled = enabled;
    _log->Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void CloudPlatformStandIn::SetSessionTimeoutSeconds(double seconds) {
    _sessionTimeoutSeconds = seconds;
    _log->Record("SetSessionTimeoutDuration", {{"seconds", seconds}});
}

void CloudPlatformStandIn::LogEvent(const std::string& name, const std::vector<CloudEventParameter>& parameters) {
    // The ordered type keeps parameters in the order given for _events. A repeated name keeps its
    // first place and takes the last value. Starting from an object makes an event without
    // parameters "{}" rather than null.
    auto values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters)
        values[parameter.Name] = ParameterJson(parameter);
    _events.emplace_back(name, values.dump());
    nlohmann::json args{{"name", name}};
    // Goes through text to move from the ordered to the sorted JSON type.
    if (!parameters.empty())
        args["parameters"] = nlohmann::json::parse(values.dump());
    _log->Record("LogEvent", args);
}

void CloudPlatformStandIn::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    _fatal = fatal;
    _log->Record("SetReportUncaughtExceptionsAsFatal", {{"fatal", fatal}});
}

Task<> CloudPlatformStandIn::SignInAnonymouslyAsync() {
    // Counted here rather than in the coroutine, so a call counts even if it later fails or is
    // cancelled.
    ++_signInCount;
    return SignInAsync(weak_from_this(), _lifetime.Token(), _loop.get());
}

Task<> CloudPlatformStandIn::SignInAsync(std::weak_ptr<CloudPlatformStandIn> weak, CancellationToken lifetime,
                                         PlayerLoop* loop) {
    std::optional<std::string> failure;
    std::filesystem::path stateFile;
    int delayFrames = 1;
    // Copies what is needed and lets the strong reference go at the end of the block, before the
    // first wait.
    if (auto self = weak.lock()) {
        failure = self->_signInFailure;
        stateFile = self->_stateFile;
        delayFrames = self->_delayFrames;
    }
    std::string uid;
    std::string error;
    // A preset failure skips the file, so a user stored earlier survives it.
    if (!failure) {
        uid = NewUid();
        // Captures copies only, as the write may outlast both this coroutine and the object.
        std::function<void()> write = [stateFile, uid] {
            AtomicFile::Write(stateFile, nlohmann::json{{"uid", uid}}.dump());
        };
        try {
            // Cancellation passes through as it is. Other errors are kept as text so that the
            // frame delay below also applies to failures; co_await is not allowed inside a catch
            // block.
            co_await OnPoolAsync(std::move(write), lifetime, loop);
        } catch (const OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    co_await DelayFrame(delayFrames, lifetime, loop);
    // The object may have gone during the waits, so it is locked anew.
    auto self = weak.lock();
    if (!self)
        throw OperationCanceledException();
    if (failure || !error.empty()) {
        const std::string message = failure ? *failure : error;
        self->_log->Record("SignInAnonymously", {{"success", false}, {"message", message}});
        throw InvalidOperationException(message);
    }
    // Set only after the file was written, so a failed sign-in leaves the previous user in place.
    self->_uid = uid;
    self->_log->Record("SignInAnonymously", {{"success", true}, {"uid", uid}});
}

Task<std::string> CloudPlatformStandIn::GetIdTokenAsync(bool forceRefresh) {
    ++_tokenFetchCount;
    return TokenAsync(weak_from_this(), forceRefresh, _lifetime.Token(), _loop.get());
}

Task<std::string> CloudPlatformStandIn::TokenAsync(std::weak_ptr<CloudPlatformStandIn> weak, bool forceRefresh,
                                                   CancellationToken lifetime, PlayerLoop* loop) {
    int delayFrames = 1;
    if (auto self = weak.lock())
        delayFrames = self->_delayFrames;
    co_await DelayFrame(delayFrames, lifetime, loop);
    auto self = weak.lock();
    if (!self)
        throw OperationCanceledException();
    // Checked after the delay, so a sign-out during the wait counts. Being signed out takes
    // precedence over a preset token failure.
    if (self->_uid.empty()) {
        self->_log->Record("GetIdToken", {{"success", false}, {"message", "no user signed in"}});
        throw InvalidOperationException("No user is signed in");
    }
    if (self->_tokenFailure) {
        self->_log->Record("GetIdToken", {{"success", false}, {"message", *self->_tokenFailure}});
        throw InvalidOperationException(*self->_tokenFailure);
    }
    // Whole seconds from the clock plus the fixed lifetime. A new token is issued on each call;
    // forceRefresh only appears in the log, and the token itself is not logged.
    const auto expires =
        static_cast<std::int64_t>(std::floor(self->_clock->UnixSeconds())) + static_cast<std::int64_t>(TokenLifetimeSeconds);
    std::string token = CloudIdToken::Issue(self->_uid, expires, self->_secret);
    self->_log->Record("GetIdToken",
                       {{"success", true}, {"uid", self->_uid}, {"force_refresh", forceRefresh}, {"expires", expires}});
    co_return token;
}

void CloudPlatformStandIn::SignOut() {
    // Memory is cleared first, so this run is signed out even if the file can not be removed. A
    // file that does not exist is no error for remove.
    _uid.clear();
    _log->Record("SignOut", nullptr);
    try {
        std::filesystem::remove(_stateFile);
    } catch (const std::exception& e) {
        Log::Error("[Cloud] could not forget the signed-in user in '{}': {}", _stateFile.string(), e.what());
    }
}

// An empty result means signed out. A missing file is the normal first run and stays silent, while
// a file without a text "uid" is reported.
std::string CloudPlatformStandIn::ReadUid() const {
    const auto text = AtomicFile::Read(_stateFile);
    if (!text)
        return "";
    const auto state = nlohmann::json::parse(*text, nullptr, false);
    if (state.is_object() && state.contains("uid") && state["uid"].is_string())
        return state["uid"].get<std::string>();
    Log::Error("[Cloud] '{}' has no text \"uid\"; starting signed out", _stateFile.string());
    return "";
}

} // namespace Engine
