/*
 * Runs a small reward-code backend over local HTTPS. Start loads the codes from the state file, or
 * else the seed file, and brings up a server that passes its requests to Serve. Serve answers GET
 * itself, then a scripted reply if one is set, then checks the bearer token and body and hands
 * over to Call. Call works on the code array in memory and saves a change before reporting it.
 * Serve holds _mutex across Call, so one request at a time touches the codes; the mutex also
 * guards the scripted reply, hang flags and request history.
 */
#include "engine/sdk/CloudFunctionsStandIn.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/IUtcClock.h"
#include "engine/sdk/CloudIdToken.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// These go into the "status" member of the error body and follow the gRPC status numbering. They
// are separate from the HTTP status.
constexpr int kInvalidArgument = 3;
constexpr int kNotFound = 5;
constexpr int kAlreadyExists = 6;
constexpr int kUnavailable = 14;
constexpr int kUnauthenticated = 16;

HttpServerResponse Reply(int httpStatus, const Json& body) { return {httpStatus, "application/json", body.dump()}; }
HttpServerResponse Result(const Json& result) { return Reply(200, Json{{"result", result}}); }
// The default of HTTP 200 is for refusals by a function that did run, such as an unknown or used
// code. Malformed, unauthenticated and unroutable requests pass their own HTTP status.
HttpServerResponse Error(int status, const std::string& message, int httpStatus = 200) {
    return Reply(httpStatus, Json{{"error", {{"status", status}, {"message", message}}}});
}

Json Timestamp(std::int64_t seconds) { return Json{{"_seconds", seconds}, {"_nanoseconds", 0}}; }

// The fraction is fixed at .000 because times are kept in whole seconds: 0 gives
// "1970-01-01T00:00:00.000Z". ParseIso reads this form back.
std::string ToIso(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

/// "2026-01-01T00:00:00Z", with optional fraction; nothing when the text is not of that form.
std::optional<std::int64_t> ParseIso(const std::string& text) {
    std::tm parts{};
    int year = 0;
    int month = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so a full match
    // returns 6. For "2026-01-01T00:00:00.123Z" consumed is 19 and the rest is ".123Z".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &parts.tm_mday, &parts.tm_hour,
                    &parts.tm_min, &parts.tm_sec, &consumed) != 6)
        return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    // Drops the fraction without rounding: for ".123Z" digits stops at 4, which leaves "Z".
    if (!rest.empty() && rest[0] == '.') {
        std::size_t digits = 1;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        rest = rest.substr(digits);
    }
    // After the fraction only a bare "Z" may remain, so an offset such as "+02:00" is refused
    // rather than read as UTC.
    if (rest != "Z" || month < 1 || month > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so January 2026 becomes 126 and 0. timegm
    // reads the parts as UTC, whatever the local time zone.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    return static_cast<std::int64_t>(timegm(&parts));
}

std::string NewCode(const Json& codes) {
    static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"; // no look-alikes
    std::mt19937 random(RunSeed::Next());
    // Both bounds are inclusive, matching the 32 letters and leaving out the array's terminating
    // zero. Change the bound together with the alphabet.
    std::uniform_int_distribution<int> pick(0, 31);
    while (true) {
        std::string code;
        for (int i = 0; i < 8; ++i)
            code.push_back(kLetters[pick(random)]);
        // Compares with every stored record, used and expired ones included, and draws again on a
        // clash, so lookups by code stay unambiguous.
        const bool taken = std::any_of(codes.begin(), codes.end(), [&](const Json& r) { return r["code"] == code; });
        if (!taken)
            return code;
    }
}

bool IsExpired(const Json& record, std::int64_t now) {
    // A null or absent expiresAt means the code does not expire. The bound is inclusive: a code
    // expiring at 1000 is already expired when now is 1000.
    return record.contains("expiresAt") && record["expiresAt"].is_object() &&
           record["expiresAt"].value("_seconds", std::int64_t{0}) <= now;
}

/// A text member or null; FormatException naming it when it is something else.
std::optional<std::string> OptionalText(const Json& data, const char* name) {
    // Absent and null are treated alike. The exception for other types travels out of Call and
    // becomes a 400 reply in Serve.
    if (!data.contains(name) || data[name].is_null())
        return std::nullopt;
    if (!data[name].is_string())
        throw FormatException(std::string("\"") + name + "\" must be a text");
    return data[name].get<std::string>();
}

} // namespace

CloudFunctionsStandIn::CloudFunctionsStandIn(CloudFunctionsStandInOptions options, std::shared_ptr<IUtcClock> clock,
                                             std::shared_ptr<SdkCallLog> log)
    : _options(std::move(options)), _clock(std::move(clock)), _log(std::move(log)) {
    if (!_clock || !_log)
        throw ArgumentNullException("CloudFunctionsStandIn needs a clock and a log");
}

// The server's handler captures this, so it has to be stopped before the members it uses are
// destroyed.
CloudFunctionsStandIn::~CloudFunctionsStandIn() { Stop(); }

int CloudFunctionsStandIn::Start() {
    if (_server)
        throw InvalidOperationException("The cloud functions stand-in already runs");
    // Done before the server exists, because handlers read _codes and LoadCodes takes no lock. Bad
    // code files do not stop the start; they leave _codes null.
    LoadCodes();
    const auto certificates = LocalCertificates::Make(_options.Host);
    auto server = std::make_unique<LocalHttpsServer>(
        certificates, [this](const HttpServerRequest& request) { return Serve(request); });
    {
        std::lock_guard lock(_mutex);
        // Clears what an earlier Stop left behind; otherwise a hanging scripted reply would return
        // at once after a restart.
        _stopping = false;
    }
    server->Start(_options.Port);
    // Only a server that runs replaces the authority: another one on the port keeps its clients.
    AtomicFile::Write(_options.CaFile, certificates.CaPem);
    // Stored only after the port is bound and the authority written. If either throws, the local
    // pointer destroys the server, _server stays null and Start can be called again.
    _server = std::move(server);
    _log->Record("Start", {{"host", _options.Host}, {"port", _server->Port()}});
    return _server->Port();
}

void CloudFunctionsStandIn::Stop() {
    if (!_server)
        return;
    {
        // The flag is set under the mutex so that a handler about to wait can not miss it. The
        // block ends before the server is stopped because a woken handler must take _mutex again
        // to finish.
        std::lock_guard lock(_mutex);
        _stopping = true;
        _wake.notify_all();
    }
    _server->Stop();
    _server.reset();
}

int CloudFunctionsStandIn::Port() const { return _server ? _server->Port() : 0; }

void CloudFunctionsStandIn::SetScriptedReply(std::optional<ScriptedReply> reply) {
    std::lock_guard lock(_mutex);
    _scripted = std::move(reply);
    // ReleaseHangs stays in force until here, so each newly set reply can hang again. Passing
    // nullopt brings back the real functions.
    _releaseHangs = false;
}

void CloudFunctionsStandIn::ReleaseHangs() {
    std::lock_guard lock(_mutex);
    _releaseHangs = true;
    _wake.notify_all();
}

std::vector<HttpServerRequest> CloudFunctionsStandIn::Requests() const {
    // Returns a copy, since handlers may append to the list as soon as the lock is gone.
    std::lock_guard lock(_mutex);
    return _requests;
}

// Fills _codes from the first file that exists. A state file that exists but is malformed does not
// fall back to the seed, since that would make used codes active again; _codes stays null instead.
void CloudFunctionsStandIn::LoadCodes() {
    // Gives nothing only for a file that can not be found by AtomicFile::Read; wrong content
    // throws. The parse itself does not throw: bad JSON yields a discarded value, which fails the
    // is_object test.
    auto read = [](const std::filesystem::path& file) -> std::optional<Json> {
        const auto text = AtomicFile::Read(file);
        if (!text)
            return std::nullopt;
        auto json = Json::parse(*text, nullptr, false);
        if (!json.is_object() || !json.contains("codes") || !json["codes"].is_array())
            throw FormatException("'" + file.string() + "' must be an object with an array \"codes\"");
        for (std::size_t i = 0; i < json["codes"].size(); ++i) {
            // Lookups compare "code" directly, so each record must carry a non-empty text. The
            // index in the message points at the entry to mend.
            const auto& record = json["codes"][i];
            if (!record.is_object() || !record.contains("code") || !record["code"].is_string() ||
                record["code"].get<std::string>().empty())
                throw FormatException("'" + file.string() + "' codes[" + std::to_string(i) +
                                      "] needs a text \"code\"");
        }
        return json["codes"];
    };
    _codes.reset();
    try {
        if (auto state = read(_options.StateFile)) {
            _codes = std::make_unique<Json>(std::move(*state));
            return;
        }
        auto seed = read(_options.SeedFile);
        if (!seed)
            throw IOException("'" + _options.SeedFile.string() + "' does not exist");
        // Seeded records all get this one time as generatedAt. They are written to the state file
        // only with the first successful change, so a restart before that seeds them anew with a
        // later time.
        const std::int64_t now = static_cast<std::int64_t>(std::floor(_clock->UnixSeconds()));
        Json codes = Json::array();
        for (const auto& entry : *seed) {
            Json record;
            record["code"] = entry["code"];
            record["rewardType"] = entry.value("rewardType", Json());
            record["payload"] = entry.value("payload", Json());
            record["generatedAt"] = Timestamp(now);
            record["generatedBy"] = "seed";
            // Seeded codes do not expire; an "expiresAt" in the seed file is not taken over.
            record["expiresAt"] = nullptr;
            // Only the exact text "used" marks a code as spent; other texts and a missing status
            // make it active.
            const bool used = entry.value("status", std::string("active")) == "used";
            record["status"] = used ? "used" : "active";
            record["usedAt"] = used ? Timestamp(now) : Json();
            record["usedBy"] = used ? Json("seed") : Json();
            record["notes"] = entry.value("notes", Json());
            codes.push_back(std::move(record));
        }
        _codes = std::make_unique<Json>(std::move(codes));
    } catch (const std::exception& error) {
        // Nothing is overwritten: every call answers "unavailable" until the file is mended.
        Log::Error("[CloudFunctions] reward codes are unavailable: {}", error.what());
    }
}

// Writes the whole array, not a difference. It needs a non-null _codes, which Call checks before
// any change, and reports failure as false so that the caller can undo the change in memory.
bool CloudFunctionsStandIn::SaveCodes() {
    try {
        AtomicFile::Write(_options.StateFile, Json{{"codes", *_codes}}.dump());
        return true;
    } catch (const std::exception& error) {
        Log::Error("[CloudFunctions] could not keep the reward codes in '{}': {}", _options.StateFile.string(),
                   error.what());
        return false;
    }
}

HttpServerResponse CloudFunctionsStandIn::Serve(const HttpServerRequest& request) {
    // Answered before the lock and the token check, and neither logged nor added to _requests.
    if (request.Method == "GET")
        return request.Path == "/ping" ? Reply(200, Json{{"status", "ok"}}) : Error(kNotFound, "Not found", 404);
    // Strips the leading slash: "/redeemRewardCode" becomes "redeemRewardCode", and "/" gives an
    // empty name that Call answers with 404.
    const std::string function = request.Path.size() > 1 ? request.Path.substr(1) : "";
    // Held until the reply is ready, except while a scripted hang waits.
    std::unique_lock lock(_mutex);
    _requests.push_back(request);
    // Comes before the token check, so scripted replies need no authorization.
    if (_scripted) {
        // A copy, because the wait below gives up the mutex and SetScriptedReply may replace
        // _scripted meanwhile.
        const ScriptedReply reply = *_scripted;
        _log->Record("Call", {{"function", function}, {"scripted", reply.Status}});
        if (reply.Hang)
            _wake.wait(lock, [this] { return _stopping || _releaseHangs; });
        return {reply.Status, "application/json", reply.Body};
    }
    const std::int64_t now = static_cast<std::int64_t>(std::floor(_clock->UnixSeconds()));
    const auto authorization = request.Header("Authorization");
    constexpr std::string_view bearer = "Bearer ";
    std::optional<std::string> uid;
    // The prefix must match exactly, including case and the space. Without it uid stays empty and
    // the request ends in the same 401 as a bad or expired token.
    if (authorization && authorization->compare(0, bearer.size(), bearer) == 0)
        uid = CloudIdToken::Verify(authorization->substr(bearer.size()), _options.Secret, now);
    if (!uid) {
        _log->Record("Call", {{"function", function}, {"status", 401}});
        return Error(kUnauthenticated, "Unauthenticated", 401);
    }
    const auto body = Json::parse(request.Body, nullptr, false);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) {
        _log->Record("Call", {{"function", function}, {"status", 400}});
        return Error(kInvalidArgument, "The request must be {\"data\": {...}}", 400);
    }
    HttpServerResponse response;
    // Turns a member of the wrong type, which surfaces as an exception inside Call, into a 400
    // carrying its message. Changes are prepared on a copy, so a throw while reading the request
    // leaves the codes as they were.
    try {
        response = Call(function, body["data"], *uid);
    } catch (const std::exception& error) {
        response = Error(kInvalidArgument, error.what(), 400);
    }
    _log->Record("Call", {{"function", function}, {"uid", *uid}, {"status", response.Status}});
    return response;
}

// Runs with _mutex held by Serve and must not lock it again. Each branch validates its input
// first, then edits a copy of the codes and hands it to commit.
HttpServerResponse CloudFunctionsStandIn::Call(const std::string& function, const nlohmann::json& data,
                                               const std::string& uid) {
    const std::int64_t now = static_cast<std::int64_t>(std::floor(_clock->UnixSeconds()));
    static const std::vector<std::string> known{"generateRewardCode", "listRewardCodes", "redeemRewardCode",
                                                "removeRewardCode"};
    // Checked before _codes, so an unknown name gets 404 even while the codes are unavailable.
    if (std::find(known.begin(), known.end(), function) == known.end())
        return Error(kNotFound, "Function '" + function + "' does not exist", 404);
    if (!_codes)
        return Error(kUnavailable, "Reward codes are unavailable");
    Json& codes = *_codes;
    // Goes through text to turn the key-sorted JSON type into the ordered one that the helpers and
    // stored records use.
    const Json request = Json::parse(data.dump());
    auto find = [&](const std::string& code) {
        return std::find_if(codes.begin(), codes.end(), [&](const Json& r) { return r["code"] == code; });
    };
    // Puts the changed array in place, saves it, and swaps the old one back if saving fails.
    // Success is thus reported only for a change that is on disk, and memory never runs ahead of
    // the file.
    auto commit = [&](Json changed, const Json& result) {
        std::swap(codes, changed);
        if (SaveCodes())
            return Result(result);
        std::swap(codes, changed);
        return Error(kUnavailable, "Reward codes are unavailable");
    };

    if (function == "redeemRewardCode" || function == "removeRewardCode") {
        const auto code = OptionalText(request, "code");
        if (!code || code->empty())
            return Error(kInvalidArgument, "\"code\" is required", 400);
        auto found = find(*code);
        if (found == codes.end())
            return Error(kNotFound, "Reward code not found");
        // The iterator belongs to codes and can not be used on the copy, so the position is
        // carried over as an index.
        const auto index = static_cast<std::size_t>(found - codes.begin());
        Json changed = codes;
        // Removal ignores status and expiry; used and expired codes can be removed as well.
        if (function == "removeRewardCode") {
            changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(index));
            return commit(std::move(changed), Json{{"code", *code}});
        }
        // Tested before expiry, so a code that is both used and expired answers 6, already used.
        if ((*found)["status"] == "used")
            return Error(kAlreadyExists, "Reward code already used");
        if (IsExpired(*found, now))
            return Error(kNotFound, "Reward code expired");
        changed[index]["status"] = "used";
        changed[index]["usedAt"] = Timestamp(now);
        changed[index]["usedBy"] = uid;
        // The reply is built from found before commit runs. Once commit has swapped the arrays,
        // found no longer points into the current codes.
        return commit(std::move(changed),
                      Json{{"rewardType", (*found)["rewardType"]}, {"payload", (*found)["payload"]}});
    }

    if (function == "generateRewardCode") {
        const auto rewardType = OptionalText(request, "rewardType");
        if (!rewardType)
            return Error(kInvalidArgument, "\"rewardType\" is required", 400);
        Json expiresAt = nullptr;
        if (const auto iso = OptionalText(request, "expiresAt")) {
            const auto seconds = ParseIso(*iso);
            if (!seconds)
                return Error(kInvalidArgument, "\"expiresAt\" must be an ISO date-time in UTC", 400);
            // Stored as a seconds object like the other times, while the reply below gives it as
            // ISO text.
            expiresAt = Timestamp(*seconds);
        }
        Json record;
        record["code"] = NewCode(codes);
        record["rewardType"] = *rewardType;
        // Any JSON value is accepted and stored as it is; a missing payload becomes null.
        record["payload"] = request.contains("payload") ? request["payload"] : Json();
        record["generatedAt"] = Timestamp(now);
        record["generatedBy"] = uid;
        record["expiresAt"] = expiresAt;
        record["status"] = "active";
        record["usedAt"] = nullptr;
        record["usedBy"] = nullptr;
        record["notes"] = OptionalText(request, "notes") ? Json(*OptionalText(request, "notes")) : Json();
        Json changed = codes;
        // Pushes a copy, because the reply below still reads the code from record.
        changed.push_back(record);
        return commit(std::move(changed),
                      Json{{"code", record["code"]},
                           {"rewardType", *rewardType},
                           {"expiresAt", expiresAt.is_null() ? Json() : Json(ToIso(expiresAt["_seconds"]))}});
    }

    // listRewardCodes
    const auto status = OptionalText(request, "status");
    int limit = 20;
    if (request.contains("limit") && !request["limit"].is_null()) {
        if (!request["limit"].is_number_integer())
            return Error(kInvalidArgument, "\"limit\" must be a whole number", 400);
        // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 500 becomes 100.
        limit = std::clamp(request["limit"].get<int>(), 1, 100);
    }
    std::optional<std::int64_t> after;
    if (const auto iso = OptionalText(request, "startAfter")) {
        after = ParseIso(*iso);
        if (!after)
            return Error(kInvalidArgument, "\"startAfter\" must be an ISO date-time in UTC", 400);
    }
    // Unlike the other members, a value of the wrong type is not an error here; only a true
    // boolean counts as yes.
    const bool includeExpired = request.contains("includeExpired") && request["includeExpired"].is_boolean() &&
                                request["includeExpired"].get<bool>();
    std::vector<Json> matching;
    for (const auto& record : codes) {
        const bool expired = IsExpired(record, now);
        if ((status && record["status"] != *status) || (expired && !includeExpired) ||
            (after && record["generatedAt"]["_seconds"].get<std::int64_t>() <= *after))
            continue;
        // isExpired depends on the current time, so it is added to a copy and never stored.
        Json item = record;
        item["isExpired"] = expired;
        matching.push_back(std::move(item));
    }
    // Oldest first. Stability keeps the stored order among records of the same second, as seeded
    // codes are.
    std::stable_sort(matching.begin(), matching.end(), [](const Json& a, const Json& b) {
        return a["generatedAt"]["_seconds"].get<std::int64_t>() < b["generatedAt"]["_seconds"].get<std::int64_t>();
    });
    Json items = Json::array();
    for (std::size_t i = 0; i < matching.size() && i < static_cast<std::size_t>(limit); ++i)
        items.push_back(matching[i]);
    Json cursor = nullptr;
    if (matching.size() > static_cast<std::size_t>(limit))
        cursor = ToIso(items.back()["generatedAt"]["_seconds"].get<std::int64_t>());
    return Result(Json{{"items", items}, {"nextPageCursor", cursor}});
}

} // namespace Engine
