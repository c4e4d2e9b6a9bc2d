#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "game/core/services/configs/IConfigsService.h"

namespace Tarnvale::Core::ConfigsServiceExtension {

/// The record under `configId` as `T`; ArgumentException "Can not resolve ID = <id>" when there
/// is none.
template <typename T>
T Get(const IConfigsService& service, const std::string& configId) {
    T config{};
    if (!service.TryGet(configId, config))
        throw Engine::ArgumentException("Can not resolve ID = " + configId);
    return config;
}

} // namespace Tarnvale::Core::ConfigsServiceExtension
