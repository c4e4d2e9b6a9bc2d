/*
 * Checks an address by the desktop page's own rule and logs it instead of opening it; a refused
 * address returns false and leaves no record.
 */
#include "engine/sdk/StorePageStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/platform/DesktopStorePage.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

StorePageStandIn::StorePageStandIn(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {
    if (!_log)
        throw ArgumentNullException("log");
}

bool StorePageStandIn::Open(const std::string& url) {
    if (!DesktopStorePage::IsAcceptedUrl(url))
        return false;
    _log->Record("Open", {{"url", url}});
    return true;
}

} // namespace Engine
