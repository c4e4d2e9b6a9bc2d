#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/core/services/configs/IConfigsService.h"

namespace Tarnvale::Testing {

/// Configs held in memory: one record per config id, set by the test.
class RecordConfigs : public Core::IConfigsService {
public:
    nlohmann::json records = nlohmann::json::object();
    const nlohmann::json* FindRecord(const std::string& configId) const override {
        auto it = records.find(configId);
        return it == records.end() ? nullptr : &*it;
    }
};

} // namespace Tarnvale::Testing
