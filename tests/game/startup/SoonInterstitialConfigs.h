#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/platform/IStreamingAssets.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// The shipped configs with the timed interstitial due 10 s after the start.
inline std::shared_ptr<Engine::IStreamingAssets> SoonInterstitialConfigs() {
    return std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        configs["InterstitialConfig"]["FirstTime"] = 10;
    });
}

} // namespace Tarnvale::Testing
