/*
 * Keeps a flag so that the first Initialize call is logged plainly and later ones as ignored; the
 * constructor refuses a null log because Initialize uses it unchecked.
 */
#include "engine/sdk/GameAnalyticsStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

GameAnalyticsStandIn::GameAnalyticsStandIn(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {
    if (!_log)
        throw ArgumentNullException("log");
}

void GameAnalyticsStandIn::Initialize() {
    if (_initialized) {
        _log->Record("Initialize", {{"ignored", "already initialized"}});
        return;
    }
    _initialized = true;
    _log->Record("Initialize", nullptr);
}

} // namespace Engine
