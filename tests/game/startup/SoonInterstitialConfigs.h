#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/platform/IStreamingAssets.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// The shipped configs with the timed interstitial due 10 s after the start.
class SoonInterstitialConfigs final : public Engine::IStreamingAssets {
public:
    Engine::Task<std::string> ReadTextAsync(std::string relativePath, double, Engine::CancellationToken, Progress) override {
        std::ifstream file(SourceDir() / "content" / "StreamingAssets" / relativePath);
        std::stringstream text;
        text << file.rdbuf();
        auto configs = nlohmann::json::parse(text.str());
        configs["InterstitialConfig"]["FirstTime"] = 10;
        co_return configs.dump();
    }
};

} // namespace Tarnvale::Testing
