#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/async/Task.h"

namespace Engine {

/// What the cloud platform's dependency check found.
enum class CloudDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// "Available", "UnavailableMissing", ...
const char* CloudDependencyStatusName(CloudDependencyStatus status);

/// One analytics parameter: a 64-bit whole number, a double or a text; std::monostate is a text
/// parameter without a value.
struct CloudEventParameter {
    std::string Name;
    std::variant<std::monostate, std::int64_t, double, std::string> Value;
};

/// The cloud platform's authentication: one signed-in user at most. Main thread.
class ICloudAuth {
public:
    virtual ~ICloudAuth() = default;
    /// False while nobody is signed in.
    virtual bool HasCurrentUser() const = 0;
    /// The signed-in user's id ("" when none).
    virtual std::string CurrentUserId() const = 0;
    /// Signs a new anonymous user in; afterwards HasCurrentUser() holds. Fails with the SDK's error.
    virtual Task<> SignInAnonymouslyAsync() = 0;
    /// An ID token of the current user for the cloud functions; fails when nobody is signed in or
    /// the SDK can not issue one.
    virtual Task<std::string> GetIdTokenAsync(bool forceRefresh) = 0;
};

/// The cloud platform SDK: its start, analytics, crash reporting and authentication. Main thread,
/// except where said.
class ICloudPlatformSdk {
public:
    virtual ~ICloudPlatformSdk() = default;

    /// The two preference keys that switch the SDK's analytics debug mode on when set to "true".
    virtual std::vector<std::string> DebugModePreferenceKeys() const = 0;

    /// Checks (and fixes where it can) what the SDK needs; completes on a worker thread.
    virtual Task<CloudDependencyStatus> CheckAndFixDependenciesAsync() = 0;
    /// True once a check found everything available (the default application exists).
    virtual bool HasDefaultApp() const = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutSeconds(double seconds) = 0;
    /// Logs an event; no parameters logs the bare event.
    virtual void LogEvent(const std::string& name, const std::vector<CloudEventParameter>& parameters) = 0;
    /// Crash reporting: report uncaught exceptions as fatal.
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;

    /// The default authentication instance; null when the SDK has none.
    virtual ICloudAuth* DefaultAuth() = 0;
};

} // namespace Engine
