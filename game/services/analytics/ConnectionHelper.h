#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/IUtcClock.h"
#include "engine/rx/IDisposable.h"
#include "engine/sdk/INetworkReachability.h"

namespace Tarnvale::Services::Analytics {

/// Whether the device is online, for the advert funnel's "connection".
class IConnectionHelper {
public:
    virtual ~IConnectionHelper() = default;
    /// Never throws for a failed probe: every failure answers false. Main thread.
    virtual Engine::Task<bool> IsConnectedAsync() = 0;
};

/// The run's connectivity probe: the engine's reachability, then a GET of the probe address through
/// its own client (5 s limits), the answer kept 180 s on the UTC clock. A reachability that says
/// offline resets the kept answer to false but not its time. Overlapping probes both ask; the later
/// to finish wins. Run-wide; Dispose aborts a request in flight.
class ConnectionHelper final : public IConnectionHelper, public Engine::IDisposable {
public:
    static constexpr const char* UrlSetting = "ConnectivityProbeUrl";
    static constexpr double TimeoutSeconds = 5;
    static constexpr double CacheSeconds = 180;

    /// `testUrl` that is not an https:// address is logged here (without its text); every probe
    /// then answers false without a request. `options` get the probe's 5 s limits.
    ConnectionHelper(std::string testUrl, std::shared_ptr<Engine::INetworkReachability> reachability,
                     std::shared_ptr<Engine::IUtcClock> clock, Engine::HttpClientOptions options,
                     Engine::PlayerLoop* loop = nullptr);
    ~ConnectionHelper() override { Dispose(); }

    Engine::Task<bool> IsConnectedAsync() override;
    void Dispose() override { _cts.Cancel(); }

    /// The address probed has an https://host[:port]/path form.
    bool HasValidUrl() const { return _validUrl; }

private:
    Engine::Task<bool> RequestAsync();

    std::string _testUrl;
    bool _validUrl;
    std::shared_ptr<Engine::INetworkReachability> _reachability;
    std::shared_ptr<Engine::IUtcClock> _clock;
    std::unique_ptr<Engine::HttpClient> _httpClient;
    Engine::CancellationTokenSource _cts;
    bool _lastConnectionStatus = false;
    /// None until the first request ends, so the first probe always asks.
    std::optional<Engine::IUtcClock::TimePoint> _lastCheckTime;
};

} // namespace Tarnvale::Services::Analytics
