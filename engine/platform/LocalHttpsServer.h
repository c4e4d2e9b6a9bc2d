#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalCertificates.h"

namespace httplib {
class SSLServer;
}

namespace Engine {

/// A request as the local server received it.
struct HttpServerRequest {
    std::string Method;
    std::string Path;
    std::vector<HttpHeader> Headers;
    std::string Body;

    /// The first header of that name (case-insensitive), or nothing.
    std::optional<std::string> Header(const std::string& name) const;
};

/// What the handler answers.
struct HttpServerResponse {
    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
};

/// An HTTPS server on 127.0.0.1 only, for the desktop stand-ins of outside backends and for
/// tests. It serves `certificates` and hands every request to one handler, on its own threads
/// (the handler must be thread-safe). Stop, or the destructor, ends it; a handler still running
/// then is waited for, so handlers that block must watch their own stop signal.
class LocalHttpsServer {
public:
    using Handler = std::function<HttpServerResponse(const HttpServerRequest&)>;

    LocalHttpsServer(const LocalCertificates& certificates, Handler handler);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    /// Binds 127.0.0.1:`port` (0: a free port) and starts serving; returns the port. Throws
    /// IOException when the port can not be bound.
    int Start(int port);
    void Stop();

    int Port() const { return _port; }
    bool IsRunning() const;

private:
    std::unique_ptr<httplib::SSLServer> _server;
    Handler _handler;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
};

} // namespace Engine
