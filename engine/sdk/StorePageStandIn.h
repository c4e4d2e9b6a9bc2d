#pragma once

#include <memory>
#include <string>

#include "engine/platform/IStorePage.h"

namespace Engine {

class SdkCallLog;

/// The store page on a build without a store: refuses what the desktop browser page refuses (all
/// but plain "https://" addresses) and records each accepted address in "store_page.jsonl",
/// opening nothing.
class StorePageStandIn final : public IStorePage {
public:
    static constexpr const char* LogName = "store_page";

    explicit StorePageStandIn(std::shared_ptr<SdkCallLog> log);
    bool Open(const std::string& url) override;

private:
    std::shared_ptr<SdkCallLog> _log;
};

} // namespace Engine
