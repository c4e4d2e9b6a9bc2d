/*
 * Runs each HTTPS request as a blocking transfer on a worker while a coroutine waits for its end
 * on the frame loop. SendAsync checks the address, fills a shared job and posts it; the worker
 * goes through Run and Send, then raises the done flag, and WaitAsync moves the reply out. The
 * response belongs to the worker until that flag is set, so no lock guards it. The mutex covers
 * the client pointer and the aborted flag, which a cancelling thread touches as well.
 */
#include "engine/platform/HttpClient.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include <httplib.h>
#include <openssl/x509.h>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

std::string ErrorText(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection: return "Cannot connect to destination host";
    case httplib::Error::ConnectionTimeout: return "Connection timed out";
    case httplib::Error::Read: return "No reply from the server in time, or the connection closed";
    case httplib::Error::Write: return "Could not send the request";
    case httplib::Error::Canceled: return "Request aborted";
    case httplib::Error::SSLConnection: return "Unable to complete SSL connection";
    case httplib::Error::SSLLoadingCerts: return "Could not load the trusted certificates";
    case httplib::Error::SSLServerVerification: return "The server's certificate is not trusted";
    default: return "Request failed (" + httplib::to_string(error) + ")";
    }
}

// Gives httplib its time-outs as whole seconds plus microseconds: 2.5 becomes 2 and 500000, and a
// negative value becomes 0 and 0.
void SplitSeconds(double seconds, time_t& whole, time_t& micro) {
    const double clamped = std::max(0.0, seconds);
    whole = static_cast<time_t>(clamped);
    micro = static_cast<time_t>(std::llround((clamped - static_cast<double>(whole)) * 1e6));
}

// Shared by the waiting task and the worker, so either may finish first.
struct HttpJob final : ThreadPoolItem {
    HttpRequest request;
    HttpClient::Address address;
    HttpClientOptions options;
    HttpResponse response;
    std::atomic<bool> done{false};
    std::shared_ptr<HttpJob> self; // keeps the job alive until the worker is through

    std::mutex clientMutex;
    // Points at the client on Send's stack, and just while its transfer runs; the lock keeps Abort
    // from stopping a client that is already gone.
    httplib::SSLClient* client = nullptr;
    bool aborted = false;

    /// Any thread: stops the request if it runs, or keeps it from starting.
    void Abort() {
        std::lock_guard lock(clientMutex);
        aborted = true;
        if (client)
            client->stop();
    }

    void Run() noexcept override {
        try {
            Send();
        } catch (const std::exception& error) {
            // Drops a half-filled reply, so an exception ends as status 0 with an error text.
            response = {};
            response.Error = error.what();
        }
        // Breaks the job's reference to itself, yet holds the job until the flag below is stored.
        // If the waiter has given up, the job is destroyed when this local goes.
        auto keep = std::move(self);
        // Pairs with the acquire load in WaitAsync: whoever sees true also sees the finished
        // response.
        done.store(true, std::memory_order_release);
    }

    void Send() {
        httplib::SSLClient ssl(address.Host, address.Port);
        ssl.enable_server_certificate_verification(true);
        // The system's authorities, plus the extra file when one is named. The system's come from
        // its hashed folder, read per issuer on demand: loading the whole bundle costs tens of
        // milliseconds a request.
        X509_STORE* store = X509_STORE_new();
        if (!options.CaFile.empty() && X509_STORE_load_file(store, options.CaFile.c_str()) != 1) {
            // The client has not taken the store over yet, so this path has to free it.
            X509_STORE_free(store);
            response.Error = "Could not load the trusted certificates from '" + options.CaFile + "'";
            return;
        }
        ssl.set_ca_cert_store(store);
        ssl.set_ca_cert_path("", X509_get_default_cert_dir());
        if (!options.HostAddresses.empty())
            ssl.set_hostname_addr_map(options.HostAddresses);
        time_t seconds = 0;
        time_t micro = 0;
        SplitSeconds(options.ConnectTimeoutSeconds, seconds, micro);
        ssl.set_connection_timeout(seconds, micro);
        SplitSeconds(options.ReadTimeoutSeconds, seconds, micro);
        ssl.set_read_timeout(seconds, micro);
        ssl.set_write_timeout(seconds, micro);

        httplib::Request outgoing;
        outgoing.method = request.Method;
        outgoing.path = address.Path;
        for (const auto& header : request.Headers)
            outgoing.headers.emplace(header.Name, header.Value);
        outgoing.body = request.Body;
        {
            // Testing the flag and publishing the client under one lock leaves no gap: an abort
            // either came before and is seen here, or comes later and finds a client to stop.
            std::lock_guard lock(clientMutex);
            if (aborted) {
                response.Error = ErrorText(httplib::Error::Canceled);
                return;
            }
            client = &ssl;
        }
        auto result = ssl.send(outgoing);
        {
            std::lock_guard lock(clientMutex);
            client = nullptr;
        }
        if (!result) {
            response.Error = ErrorText(result.error());
            return;
        }
        response.Status = result->status;
        response.Body = std::move(result->body);
        response.HasBody = !response.Body.empty();
        // An error status keeps its code and body and gets a text as well: a 404 with the reason
        // "Not Found" carries that reason, one without a reason "HTTP error".
        if (response.Status < 200 || response.Status >= 300)
            response.Error = result->reason.empty() ? "HTTP error" : result->reason;
    }
};

} // namespace

HttpClient::HttpClient(HttpClientOptions options, PlayerLoop* loop, ThreadPool* pool)
    : _options(std::move(options)), _loop(loop), _pool(pool) {}

ThreadPool& HttpClient::NetworkPool() {
    // Built at the first call and shared by the clients that were given no pool.
    static ThreadPool pool(4);
    return pool;
}

std::optional<HttpClient::Address> HttpClient::ParseUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    Address address;
    address.Path = slash == std::string::npos ? "/" : rest.substr(slash);
    const auto colon = authority.rfind(':');
    address.Host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // Five digits at most keep std::stoi within range; 99999 still passes here and falls to
        // the range check below.
        if (port.empty() || port.size() > 5)
            return std::nullopt;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        address.Port = std::stoi(port);
        if (address.Port <= 0 || address.Port > 65535)
            return std::nullopt;
    }
    if (address.Host.empty())
        return std::nullopt;
    // This also refuses user names before an '@' and IPv6 addresses in brackets.
    for (char c : address.Host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return std::nullopt;
    // A space or line break would split the request line that the path is written into.
    for (char c : address.Path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return std::nullopt;
    return address;
}

// A plain function rather than a coroutine, so a bad address, a cancelled token or a missing loop
// throws straight to the caller before anything is posted.
Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken ct) {
    auto address = ParseUrl(request.Url);
    if (!address)
        throw ArgumentException("Not an https://host[:port]/path address: '" + request.Url + "'");
    ct.ThrowIfCancellationRequested();
    PlayerLoop* loop = _loop ? _loop : PlayerLoop::Current();
    if (!loop)
        throw InvalidOperationException("Web requests end on the frame loop, and none runs");
    auto job = std::make_shared<HttpJob>();
    job->request = std::move(request);
    job->address = std::move(*address);
    job->options = _options;
    // The pool gets a raw pointer, so the job must own itself before it is posted; Run lets go of
    // it.
    job->self = job;
    (_pool ? *_pool : NetworkPool()).Post(job.get());
    return WaitAsync(std::move(job), std::move(ct), loop);
}

// The job comes as a void pointer because HttpJob is known just inside this source file.
Task<HttpResponse> HttpClient::WaitAsync(std::shared_ptr<void> sent, CancellationToken ct, PlayerLoop* loop) {
    auto job = std::static_pointer_cast<HttpJob>(sent);
    // Cancel aborts the transfer at once; the wait itself ends at the next frame.
    auto registration = ct.Register([job] { job->Abort(); });
    auto finished = [job] { return job->done.load(std::memory_order_acquire); };
    try {
        co_await WaitUntil(finished, ct, PlayerLoopTiming::Update, loop);
    } catch (const OperationCanceledException&) {
        registration.Dispose();
        // Abort may run a second time here without harm. The worker may still be busy, and the
        // job's own reference keeps it valid until then.
        job->Abort();
        throw;
    }
    registration.Dispose();
    // Moving is fine without a lock: the worker does not touch the response once done is set.
    co_return std::move(job->response);
}

} // namespace Engine
