/*
 * Answers whether the device is online, by the cheapest means first: the engine's reachability,
 * then a recent kept answer, then a real request. The kept answer and its time are shared by all
 * calls on the object, and cancellation stops further requests.
 */
#include "game/services/analytics/ConnectionHelper.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace Tarnvale::Services::Analytics {

namespace {
// Overrides both time-outs whatever the caller set, and leaves the other options as given.
Engine::HttpClientOptions WithProbeLimits(Engine::HttpClientOptions options) {
    options.ConnectTimeoutSeconds = ConnectionHelper::TimeoutSeconds;
    options.ReadTimeoutSeconds = ConnectionHelper::TimeoutSeconds;
    return options;
}
} // namespace

ConnectionHelper::ConnectionHelper(std::string testUrl, std::shared_ptr<Engine::INetworkReachability> reachability,
                                   std::shared_ptr<Engine::IUtcClock> clock, Engine::HttpClientOptions options,
                                   Engine::PlayerLoop* loop)
    : _testUrl(std::move(testUrl)), _validUrl(Engine::HttpClient::ParseUrl(_testUrl).has_value()),
      _reachability(std::move(reachability)), _clock(std::move(clock)),
      _httpClient(std::make_unique<Engine::HttpClient>(WithProbeLimits(std::move(options)), loop)) {
    if (!_validUrl)
        Engine::Log::Error("[ConnectionHelper] the build setting {} is not an https:// address; the connectivity "
                           "probe answers offline",
                           UrlSetting);
}

Engine::Task<bool> ConnectionHelper::IsConnectedAsync() {
    if (_reachability->InternetReachability() == Engine::NetworkReachability::NotReachable) {
        _lastConnectionStatus = false;
        co_return false;
    }
    // An answer 179 s old is reused, one of 180 s is not. Failed probes are kept as long as
    // successful ones.
    if (_lastCheckTime &&
        std::chrono::duration<double>(_clock->UtcNow() - *_lastCheckTime).count() < CacheSeconds)
        co_return _lastConnectionStatus;
    const bool answer = co_await RequestAsync();
    _lastConnectionStatus = answer;
    // Stamped after the request ends, so the time spent waiting doesn't shorten the cache period.
    _lastCheckTime = _clock->UtcNow();
    co_return answer;
}

Engine::Task<bool> ConnectionHelper::RequestAsync() {
    // Returning false here still counts as an answer, which the caller keeps and stamps.
    if (!_validUrl || _cts.IsCancellationRequested())
        co_return false;
    try {
        // NOTE: a named request: g++ 12 destroys a braced temporary inside co_await twice.
        Engine::HttpRequest request;
        request.Url = _testUrl;
        auto token = _cts.Token();
        const auto response = co_await _httpClient->SendAsync(std::move(request), token);
        co_return response.Succeeded();
    } catch (const std::exception&) {
        // A refused connection, a time-out or the run's end: offline, as far as the funnel cares.
        co_return false;
    }
}

} // namespace Tarnvale::Services::Analytics
