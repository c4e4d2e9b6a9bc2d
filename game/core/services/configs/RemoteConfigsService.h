#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/platform/IStreamingAssets.h"
#include "game/core/services/configs/IConfigsService.h"

namespace Engine {
class Application;
}

namespace Tarnvale::Core {

/// The config records of "Configs.json" in the streaming assets: read once at start-up, then
/// served from memory. Lookups happen on the main thread after InitializeAsync has completed.
class RemoteConfigsService final : public IConfigsService {
public:
    using Inject = Engine::Inject<Engine::IStreamingAssets>;
    using Interfaces = Engine::Interfaces<IConfigsService>;

    static constexpr const char* ConfigsFileName = "Configs.json";
    static constexpr double ReadTimeoutSeconds = 10.0;
    static constexpr const char* NotLoadedTimestamp = "Not loaded yet";

    explicit RemoteConfigsService(std::shared_ptr<Engine::IStreamingAssets> streamingAssets);
    ~RemoteConfigsService() override;

    /// The streaming-assets path of the application joined with "Configs.json".
    static std::filesystem::path ConfigsFilePath(const Engine::Application& application);

    /// The text of the file's "Timestamp" member ("" when it has none); "Not loaded yet" until loaded.
    const std::string& ConfigsTimestamp() const { return _configsTimestamp; }
    bool IsLoaded() const { return _jObject != nullptr; }

    /// Reads the file (10 s time-out), parses it on the thread pool and stores it, back on the main
    /// thread. Fails with the read's error (IOException, TimeoutException), FormatException naming
    /// the file when it is not one JSON object, or OperationCanceledException; the service then
    /// stays unloaded.
    Engine::Task<> InitializeAsync(Engine::CancellationToken ct, Engine::IStreamingAssets::Progress progress = {});

    const nlohmann::json* FindRecord(const std::string& configId) const override;

private:
    std::shared_ptr<Engine::IStreamingAssets> _streamingAssets;
    std::unique_ptr<nlohmann::json> _jObject;
    std::string _configsTimestamp = NotLoadedTimestamp;
};

} // namespace Tarnvale::Core
