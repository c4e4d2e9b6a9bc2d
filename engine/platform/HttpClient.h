#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

class PlayerLoop;
class ThreadPool;

/// One header of a web request or reply.
struct HttpHeader {
    std::string Name;
    std::string Value;
};

/// A web request to an https:// address.
struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    std::vector<HttpHeader> Headers;
    std::string Body;
};

/// What came back: the status (0 when no reply arrived), the transport's error text (empty when
/// a reply arrived with a success status) and the reply body.
struct HttpResponse {
    int Status = 0;
    std::string Error;
    std::string Body;
    bool HasBody = false;

    /// A reply with a 2xx status.
    bool Succeeded() const { return Error.empty() && Status >= 200 && Status < 300; }
};

/// How a client reaches its servers.
struct HttpClientOptions {
    /// A PEM file of certificate authorities trusted besides the system's; empty: the system's only.
    std::string CaFile;
    /// Host name -> address to connect to instead of resolving the name (certificates are still
    /// checked against the name).
    std::map<std::string, std::string> HostAddresses;
    double ConnectTimeoutSeconds = 10;
    /// Longest wait for the next bytes of a reply.
    double ReadTimeoutSeconds = 20;
};

/// HTTPS requests on the engine's network workers, resumed on the frame loop's main thread.
/// Server certificates are always checked. A request is sent once and never retried here.
class HttpClient {
public:
    /// `loop` null: PlayerLoop::Current() at each request. `pool` null: NetworkPool().
    explicit HttpClient(HttpClientOptions options = {}, PlayerLoop* loop = nullptr, ThreadPool* pool = nullptr);

    /// Sends `request` and completes with the reply, or with status 0 and an error text when no
    /// reply arrived (no listener, a time-out, an untrusted certificate). A reply with an error
    /// status comes back as it is, with the status line's reason as its error text. `ct` ends the
    /// wait at once with OperationCanceledException and aborts the request. Throws
    /// ArgumentException for an address that is not https://host[:port]/path.
    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken ct);

    const HttpClientOptions& Options() const { return _options; }

    /// The workers web requests run on (four), apart from the shared pool so a slow server never
    /// holds up save writes.
    static ThreadPool& NetworkPool();

    /// "https://host:port/path" split up; nothing when the text is not such an address.
    struct Address {
        std::string Host;
        int Port = 443;
        std::string Path;
    };
    static std::optional<Address> ParseUrl(const std::string& url);

private:
    static Task<HttpResponse> WaitAsync(std::shared_ptr<void> job, CancellationToken ct, PlayerLoop* loop);

    HttpClientOptions _options;
    PlayerLoop* _loop;
    ThreadPool* _pool;
};

} // namespace Engine
