#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/LocalHttpsServer.h"

namespace Engine {

class IUtcClock;
class SdkCallLog;

/// Where and how the local reward-code backend runs.
struct CloudFunctionsStandInOptions {
    /// The host name its certificate is made for (the client connects to it on 127.0.0.1).
    std::string Host;
    /// 0: a free port.
    int Port = 0;
    /// Where the certificate authority is written (PEM), for the client's CA-file setting.
    std::filesystem::path CaFile;
    /// The shipped codes (content/settings/RewardCodesStandIn.json), read when no state exists.
    std::filesystem::path SeedFile;
    /// The codes as they stand, with their uses ("<persistent data>/sdk/reward_codes_state.json").
    std::filesystem::path StateFile;
    /// The secret the cloud auth stand-in signs ID tokens with.
    std::string Secret;
};

/// The reward-code backend's cloud functions on the desktop: an HTTPS server on 127.0.0.1 only,
/// with a fresh authority and certificate for the configured host made at each start (only the
/// authority's certificate is written; no key touches the disk). POST /{function} with a bearer
/// ID token runs "generateRewardCode", "listRewardCodes", "redeemRewardCode" or
/// "removeRewardCode" over the codes; replies are 200 {"result": ...} or 200 {"error": {"status",
/// "message"}} (5 not found, 6 already used, 14 unavailable), 401 without a valid token. GET
/// /ping answers 200 for the connectivity probe. Calls are recorded in "cloud_functions.jsonl"
/// (never the token). Tests script raw replies and hangs.
class CloudFunctionsStandIn {
public:
    static constexpr const char* LogName = "cloud_functions";
    static constexpr const char* StateFileName = "reward_codes_state.json";

    CloudFunctionsStandIn(CloudFunctionsStandInOptions options, std::shared_ptr<IUtcClock> clock,
                          std::shared_ptr<SdkCallLog> log);
    ~CloudFunctionsStandIn();
    CloudFunctionsStandIn(const CloudFunctionsStandIn&) = delete;
    CloudFunctionsStandIn& operator=(const CloudFunctionsStandIn&) = delete;

    /// Makes the certificates, writes the authority and starts serving; returns the port. Throws
    /// IOException when the port can not be bound or the authority not written.
    int Start();
    /// Ends the server (hung replies are released first).
    void Stop();
    int Port() const;

    /// A reply given to every POST instead of the functions' own (tests).
    struct ScriptedReply {
        int Status = 200;
        std::string Body;
        /// Holds the reply until Stop or ReleaseHangs.
        bool Hang = false;
    };
    void SetScriptedReply(std::optional<ScriptedReply> reply);
    void ReleaseHangs();

    /// The POSTs received so far (tests).
    std::vector<HttpServerRequest> Requests() const;

private:
    HttpServerResponse Serve(const HttpServerRequest& request);
    HttpServerResponse Call(const std::string& function, const nlohmann::json& data, const std::string& uid);
    void LoadCodes();
    bool SaveCodes();

    CloudFunctionsStandInOptions _options;
    std::shared_ptr<IUtcClock> _clock;
    std::shared_ptr<SdkCallLog> _log;
    std::unique_ptr<LocalHttpsServer> _server;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    bool _releaseHangs = false;
    std::optional<ScriptedReply> _scripted;
    std::vector<HttpServerRequest> _requests;
    std::unique_ptr<nlohmann::ordered_json> _codes;
};

} // namespace Engine
