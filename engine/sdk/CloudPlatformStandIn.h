#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/sdk/ICloudPlatformSdk.h"

namespace Engine {

class IUtcClock;
class PlayerLoop;
class SdkCallLog;

/// The cloud platform SDK on the desktop. The dependency check runs on the thread pool (it reads
/// the signed-in user from "<persistent data>/sdk/cloud_auth_state.json") and completes there.
/// Anonymous sign-in makes a random uid and keeps it in that file, so the next run starts signed
/// in. ID tokens are CloudIdToken texts signed with the `CloudAuthStandInSecret` setting and
/// valid for an hour. Sign-in and token fetches end on the main thread a scriptable number of
/// frames later (default 1). Every call is recorded in "cloud.jsonl"; tokens never are.
class CloudPlatformStandIn final : public ICloudPlatformSdk,
                                   public ICloudAuth,
                                   public std::enable_shared_from_this<CloudPlatformStandIn> {
public:
    static constexpr const char* LogName = "cloud";
    static constexpr const char* StateFileName = "cloud_auth_state.json";
    static constexpr const char* SecretSetting = "CloudAuthStandInSecret";
    static constexpr double TokenLifetimeSeconds = 3600;

    CloudPlatformStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                         std::shared_ptr<IUtcClock> clock, std::filesystem::path stateFile, std::string secret);
    /// Sign-ins and token fetches still waiting end with OperationCanceledException.
    ~CloudPlatformStandIn() override;

    std::vector<std::string> DebugModePreferenceKeys() const override;
    Task<CloudDependencyStatus> CheckAndFixDependenciesAsync() override;
    bool HasDefaultApp() const override { return _hasDefaultApp; }
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutSeconds(double seconds) override;
    void LogEvent(const std::string& name, const std::vector<CloudEventParameter>& parameters) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    ICloudAuth* DefaultAuth() override { return _authAvailable ? this : nullptr; }

    bool HasCurrentUser() const override { return !_uid.empty(); }
    std::string CurrentUserId() const override { return _uid; }
    Task<> SignInAnonymouslyAsync() override;
    Task<std::string> GetIdTokenAsync(bool forceRefresh) override;

    // Scripting for tests.
    /// The status the next dependency checks find.
    void SetDependencyStatus(CloudDependencyStatus status) { _status = status; }
    /// The next sign-ins fail with `message` (none: they succeed again).
    void SetSignInFailure(std::optional<std::string> message) { _signInFailure = std::move(message); }
    /// The next token fetches fail with `message` (none: they succeed again).
    void SetTokenFailure(std::optional<std::string> message) { _tokenFailure = std::move(message); }
    /// Frames a sign-in or a token fetch takes.
    void SetDelayFrames(int frames) { _delayFrames = frames; }
    /// The SDK offers no authentication instance.
    void SetAuthAvailable(bool available) { _authAvailable = available; }
    /// Signs the current user out (the state file forgets it too).
    void SignOut();

    int SignInCount() const { return _signInCount; }
    int TokenFetchCount() const { return _tokenFetchCount; }
    /// Events logged so far: name and parameters as JSON text.
    const std::vector<std::pair<std::string, std::string>>& Events() const { return _events; }
    bool CollectionEnabled() const { return _collectionEnabled; }
    double SessionTimeoutSeconds() const { return _sessionTimeoutSeconds; }
    bool ReportsUncaughtExceptionsAsFatal() const { return _fatal; }

private:
    static Task<CloudDependencyStatus> CheckAsync(std::shared_ptr<CloudPlatformStandIn> self);
    static Task<> SignInAsync(std::weak_ptr<CloudPlatformStandIn> weak, CancellationToken lifetime, PlayerLoop* loop);
    static Task<std::string> TokenAsync(std::weak_ptr<CloudPlatformStandIn> weak, bool forceRefresh,
                                        CancellationToken lifetime, PlayerLoop* loop);
    /// The uid kept in the state file, or "" (thread pool).
    std::string ReadUid() const;

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<PlayerLoop> _loop;
    std::shared_ptr<IUtcClock> _clock;
    std::filesystem::path _stateFile;
    std::string _secret;
    CancellationTokenSource _lifetime;

    CloudDependencyStatus _status = CloudDependencyStatus::Available;
    std::optional<std::string> _signInFailure;
    std::optional<std::string> _tokenFailure;
    int _delayFrames = 1;
    bool _authAvailable = true;

    bool _hasDefaultApp = false;
    std::string _uid;
    bool _collectionEnabled = false;
    double _sessionTimeoutSeconds = 0;
    bool _fatal = false;
    int _signInCount = 0;
    int _tokenFetchCount = 0;
    std::vector<std::pair<std::string, std::string>> _events;
};

} // namespace Engine
