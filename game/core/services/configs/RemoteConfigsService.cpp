/*
 * Loads the config file and serves its records from memory. InitializeAsync has to finish first:
 * it reads the text, parses it on a worker thread and, back on the main thread, stores the object
 * in _jObject, where FindRecord looks up ids. A parse failure crosses the thread switch as text in
 * ParseResult and becomes an exception only afterwards.
 */
#include "game/core/services/configs/RemoteConfigsService.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Application.h"

namespace Tarnvale::Core {
namespace {

// The text of a member: a string without quotes, anything else as JSON.
std::string MemberText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct ParseResult {
    std::unique_ptr<nlohmann::json> object;
    std::string error;
};

ParseResult Parse(const std::string& text) {
    ParseResult result;
    try {
        auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        // Text such as "[]" or "3" is valid JSON but is refused, because records are found by
        // member name.
        if (!parsed->is_object())
            result.error = "expected one JSON object of config records by id";
        else
            result.object = std::move(parsed);
    } catch (const nlohmann::json::parse_error& e) {
        result.error = std::string("not valid JSON: ") + e.what();
    } catch (const std::exception& e) {
        result.error = std::string("could not be parsed: ") + e.what();
    }
    return result;
}

} // namespace

RemoteConfigsService::RemoteConfigsService(std::shared_ptr<Engine::IStreamingAssets> streamingAssets)
    : _streamingAssets(std::move(streamingAssets)) {}

RemoteConfigsService::~RemoteConfigsService() = default;

std::filesystem::path RemoteConfigsService::ConfigsFilePath(const Engine::Application& application) {
    return application.StreamingAssetsPath() / ConfigsFileName;
}

Engine::Task<> RemoteConfigsService::InitializeAsync(Engine::CancellationToken ct,
                                                     Engine::IStreamingAssets::Progress progress) {
    // Taken before the first await, so the worker has a known loop to return to.
    Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    if (!loop)
        throw Engine::InvalidOperationException("Configs are loaded on the frame loop, and none runs");
    std::string text = co_await _streamingAssets->ReadTextAsync(ConfigsFileName, ReadTimeoutSeconds, ct, progress);

    ct.ThrowIfCancellationRequested();
    co_await Engine::SwitchToThreadPool();
    // Nothing may throw here: an exception would resume the awaiting caller on this worker.
    ParseResult result = Parse(text);
    co_await Engine::SwitchToMainThread(ct, loop);

    // Thrown before _jObject is assigned, so a failed load leaves the stored configs and timestamp
    // as they were.
    if (!result.object)
        throw Engine::FormatException(std::string(ConfigsFileName) + ": " + result.error);
    _jObject = std::move(result.object);
    // The timestamp is an ordinary top-level member, so FindRecord("Timestamp") finds it too. It
    // may be a string or a number: 1700 becomes "1700".
    auto timestamp = _jObject->find("Timestamp");
    _configsTimestamp = timestamp == _jObject->end() ? std::string() : MemberText(*timestamp);
}

const nlohmann::json* RemoteConfigsService::FindRecord(const std::string& configId) const {
    if (!_jObject)
        throw Engine::InvalidOperationException("Configs are not loaded yet: no config can be read before " +
                                                std::string(ConfigsFileName) + " is loaded");
    auto it = _jObject->find(configId);
    // The pointer leads into _jObject, so it is valid only until another load replaces that object
    // or the service is destroyed.
    return it == _jObject->end() ? nullptr : &*it;
}

} // namespace Tarnvale::Core
