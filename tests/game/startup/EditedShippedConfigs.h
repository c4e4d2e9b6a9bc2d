/*
 * Serves config files from the source tree's StreamingAssets folder, passing each one through a
 * caller's edit on the way, so a test can change settings without touching the files.
 */
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/platform/IStreamingAssets.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// The shipped configs as the start reads them, each file's records changed by `edit` first.
class EditedShippedConfigs final : public Engine::IStreamingAssets {
public:
    explicit EditedShippedConfigs(std::function<void(nlohmann::json&)> edit) : _edit(std::move(edit)) {}
    // The edit runs on every file read, so it must tolerate configs it does not target. A file
    // that cannot be opened leaves the text empty, and parse throws.
    Engine::Task<std::string> ReadTextAsync(std::string relativePath, double, Engine::CancellationToken, Progress) override {
        std::ifstream file(SourceDir() / "content" / "StreamingAssets" / relativePath);
        std::stringstream text;
        text << file.rdbuf();
        auto configs = nlohmann::json::parse(text.str());
        _edit(configs);
        co_return configs.dump();
    }

private:
    std::function<void(nlohmann::json&)> _edit;
};

} // namespace Tarnvale::Testing
