/*
 * Holds one shared SdkCallLog per name and flushes them together: on pause and quit when built
 * from an Application, and in the destructor either way.
 */
#include "engine/sdk/SdkCallLogs.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Application.h"

namespace Engine {

SdkCallLogs::SdkCallLogs(std::filesystem::path folder) : _folder(std::move(folder)) {}

SdkCallLogs::SdkCallLogs(std::shared_ptr<Application> application) {
    if (!application)
        throw ArgumentNullException("application");
    _folder = application->PersistentDataPath() / FolderName;
    _application = std::move(application);
    _pauseHandler = _application->PauseCallbacks().Add([this](bool paused) {
        if (paused)
            FlushAll();
    });
    _quitHandler = _application->QuitCallbacks().Add([this] { FlushAll(); });
}

SdkCallLogs::~SdkCallLogs() {
    if (_application) {
        // The callbacks capture this, so they are removed before the object goes.
        _application->PauseCallbacks().Remove(_pauseHandler);
        _application->QuitCallbacks().Remove(_quitHandler);
    }
    FlushAll();
}

std::shared_ptr<SdkCallLog> SdkCallLogs::Open(const std::string& name) {
    std::lock_guard lock(_mutex);
    // For a new name operator[] adds an empty pointer, filled just below; "identity" gives
    // identity.jsonl in the folder.
    auto& log = _logs[name];
    if (!log)
        log = std::make_shared<SdkCallLog>(_folder / (name + ".jsonl"));
    return log;
}

void SdkCallLogs::FlushAll() {
    std::lock_guard lock(_mutex);
    for (auto& [name, log] : _logs)
        log->Flush();
}

} // namespace Engine
