/*
 * Starts the cloud SDK once and keeps the outcome in `_ready`, which WaitForReadyAsync awaits.
 * Init launches InitAsync, which polls the dependency check from the player loop, then either
 * configures the SDK and completes `_ready` or logs the problem and fails it. InitAsync is static
 * and works on shared copies, so it does not need the service object while suspended. SendEvent
 * stands apart: it converts the parameters and logs without looking at `_ready`.
 */
#include "game/services/cloud/FirebaseService.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/InvalidCastException.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/sdk/Tasks.h"
#include "game/core/services/prefs/IPrefsService.h"

namespace Tarnvale::Services::Cloud {

FirebaseService::FirebaseService(std::shared_ptr<Engine::ICloudPlatformSdk> sdk,
                                 std::shared_ptr<Core::IPrefsService> prefs,
                                 std::shared_ptr<Engine::Application> application,
                                 std::shared_ptr<Engine::PlayerLoop> loop)
    : _sdk(std::move(sdk)), _prefs(std::move(prefs)), _application(std::move(application)), _loop(std::move(loop)),
      _ready(std::make_shared<Engine::TaskCompletionSource<bool>>()) {
    if (!_sdk || !_prefs || !_application || !_loop)
        throw Engine::ArgumentNullException("FirebaseService needs the SDK, the prefs, the application and the loop");
}

void FirebaseService::Init() {
    if (_started)
        return;
    // Set before the outcome is known, so a second Init does nothing even after a failed start.
    _started = true;
    const bool debugBuild = _application->IsDebugBuild();
    if (debugBuild)
        for (const auto& key : _sdk->DebugModePreferenceKeys())
            _prefs->SetString(key, "true");
    InitAsync(_sdk, _ready, _loop, debugBuild, _lifetime.Token()).Forget();
}

Engine::Task<> FirebaseService::InitAsync(std::shared_ptr<Engine::ICloudPlatformSdk> sdk,
                                          std::shared_ptr<Engine::TaskCompletionSource<bool>> ready,
                                          std::shared_ptr<Engine::PlayerLoop> loop, bool debugBuild,
                                          Engine::CancellationToken lifetime) {
    Engine::CloudDependencyStatus status = Engine::CloudDependencyStatus::UnavailableOther;
    std::exception_ptr checkFailure;
    // The check ends on a worker; the SDK is driven from the main thread, which watches for the
    // end rather than being posted to, so a loop that is gone by then is never touched.
    Engine::Task<Engine::CloudDependencyStatus> check = sdk->CheckAndFixDependenciesAsync();
    // Capturing `check` by reference holds because it lives in this coroutine's frame across the
    // wait.
    auto checked = [&check] { return check.IsCompleted(); };
    co_await Engine::WaitUntil(checked, lifetime, Engine::PlayerLoopTiming::Update, loop.get());
    try {
        // The check has ended by now, so this gives the status or rethrows its failure. The
        // failure is stored so that one path below handles it together with a bad status.
        status = check.GetResult();
    } catch (...) {
        checkFailure = std::current_exception();
    }
    if (checkFailure || status != Engine::CloudDependencyStatus::Available) {
        // The status name serves as the reason unless the check threw; then the exception's
        // message replaces it.
        std::string name = Engine::CloudDependencyStatusName(status);
        if (checkFailure) {
            try {
                std::rethrow_exception(checkFailure);
            } catch (const std::exception& error) {
                name = error.what();
            }
        }
        const std::string message = "Could not resolve all Firebase dependencies: " + name;
        Engine::Log::Error(message);
        // The Try form tolerates a `ready` that Dispose has already cancelled.
        ready->TrySetException(std::make_exception_ptr(Engine::InvalidOperationException(message)));
        co_return;
    }
    sdk->SetAnalyticsCollectionEnabled(true);
    sdk->SetSessionTimeoutSeconds(SessionTimeoutSeconds);
    Engine::Log::Info("#Firebase service initialized");
    if (debugBuild) {
        Engine::Log::Info("#Firebase DebugView: Sending test event");
        sdk->LogEvent("debug_test_event", {});
    }
    sdk->SetReportUncaughtExceptionsAsFatal(true);
    // Comes last, so that waiters resume with collection, the 30 * 60 = 1800 second time-out and
    // exception reporting already set.
    ready->TrySetResult(true);
}

void FirebaseService::Dispose() {
    // Waiters of a start that never ended would otherwise stay suspended for good.
    _ready->TrySetCanceled();
    if (!_lifetime.IsDisposed()) {
        _lifetime.Cancel();
        _lifetime.Dispose();
    }
}

void FirebaseService::SendEvent(const std::string& eventName, const FirebaseEventParameters* parameters) {
    // The whole list is converted before LogEvent, so a bool in any position throws before the SDK
    // is called. A null pointer and an empty list both give an empty `converted`.
    std::vector<Engine::CloudEventParameter> converted;
    if (parameters) {
        converted.reserve(parameters->size());
        for (const auto& [name, value] : *parameters) {
            // Starts as monostate, which a nullptr value keeps because no branch below matches it.
            Engine::CloudEventParameter parameter{name, std::monostate{}};
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // Exact type tests keep bool apart from the integers. An int32 7 becomes an
                    // int64 7, and a float 0.5 becomes a double 0.5.
                    if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t>)
                        parameter.Value = static_cast<std::int64_t>(v);
                    else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                        parameter.Value = static_cast<double>(v);
                    else if constexpr (std::is_same_v<V, std::string>)
                        parameter.Value = v;
                    else if constexpr (std::is_same_v<V, bool>)
                        throw Engine::InvalidCastException("The cloud event parameter '" + name +
                                                           "' is a bool; only numbers and texts can be sent");
                },
                value);
            converted.push_back(std::move(parameter));
        }
    }
    _sdk->LogEvent(eventName, converted);
}

Engine::Task<> FirebaseService::WaitForReadyAsync(Engine::CancellationToken ct) {
    // The lambda takes its state as parameters because those are copied into the coroutine frame,
    // while captures would die with the lambda when this method returns. The wait thus does not
    // need the service to stay alive.
    auto wait = [](std::shared_ptr<Engine::TaskCompletionSource<bool>> ready,
                   Engine::CancellationToken token) -> Engine::Task<> {
        (void)co_await Engine::Tasks::WithCancellation(ready->Task(), token, true);
    };
    return wait(_ready, std::move(ct));
}

} // namespace Tarnvale::Services::Cloud
