#include "engine/platform/LocalHttpsServer.h"

#include <strings.h>

#include <chrono>

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/pem.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Parses one PEM text with the given OpenSSL reader. The caller owns the result and must free it.
template <typename T, typename Read>
T* FromPem(const std::string& pem, Read read, const char* what) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    T* value = bio ? read(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!value)
        throw ArgumentException(std::string("The local server's ") + what + " is not valid PEM");
    return value;
}

} // namespace

std::optional<std::string> HttpServerRequest::Header(const std::string& name) const {
    // Header names compare without case, and the first match wins when a name occurs twice.
    for (const auto& header : Headers)
        if (strcasecmp(header.Name.c_str(), name.c_str()) == 0)
            return header.Value;
    return std::nullopt;
}

LocalHttpsServer::LocalHttpsServer(const LocalCertificates& certificates, Handler handler)
    : _handler(std::move(handler)) {
    if (!_handler)
        throw ArgumentNullException("handler");
    X509* certificate = FromPem<X509>(certificates.CertificatePem, PEM_read_bio_X509, "certificate");
    EVP_PKEY* key = nullptr;
    try {
        key = FromPem<EVP_PKEY>(certificates.PrivateKeyPem, PEM_read_bio_PrivateKey, "key");
    } catch (...) {
        // The certificate is a raw pointer here, so a bad key must free it before the exception
        // goes on.
        X509_free(certificate);
        throw;
    }
    // The server context takes its own references.
    _server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!_server->is_valid())
        throw InvalidOperationException("The local HTTPS server could not use its certificate");
    auto serve = [this](const httplib::Request& in, httplib::Response& out) {
        HttpServerRequest request{in.method, in.path, {}, in.body};
        for (const auto& [name, value] : in.headers)
            request.Headers.push_back({name, value});
        HttpServerResponse response;
        try {
            response = _handler(request);
        } catch (const std::exception& error) {
            // A handler that throws becomes a 500 reply with the exception's message as its body.
            response = {500, "text/plain", error.what()};
        }
        out.status = response.Status;
        out.set_content(response.Body, response.ContentType.c_str());
    };
    // The pattern matches any path, so telling paths apart is left to the handler.
    _server->Get(".*", serve);
    _server->Post(".*", serve);
}

// Destroying a std::thread that is still joinable would end the program.
LocalHttpsServer::~LocalHttpsServer() { Stop(); }

int LocalHttpsServer::Start(int port) {
    if (_thread.joinable())
        throw InvalidOperationException("The local HTTPS server already runs");
    if (port == 0) {
        // Port 0 lets the system choose; the caller learns the number from the return value.
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0)
            throw IOException("The local HTTPS server could not bind a port on 127.0.0.1");
    } else {
        if (!_server->bind_to_port("127.0.0.1", port))
            throw IOException("The local HTTPS server could not bind 127.0.0.1:" + std::to_string(port));
        _port = port;
    }
    // Cleared before the thread starts, or a flag left from an earlier run could end the wait
    // below too soon.
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        // Ends Start's wait even if listening fails at once and the server never counts as
        // running.
        _listenEnded = true;
    });
    // Stop before the listener runs would be lost, so Start returns only once it does.
    while (!_server->is_running() && !_listenEnded)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return _port;
}

void LocalHttpsServer::Stop() {
    // Makes Stop harmless before Start and when called twice.
    if (!_thread.joinable())
        return;
    _server->stop();
    _thread.join();
}

bool LocalHttpsServer::IsRunning() const { return _thread.joinable(); }

} // namespace Engine
