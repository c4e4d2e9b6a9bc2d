#pragma once

#include <string>

namespace Tarnvale::Standins {

/// Least form of one live-ops offer as built from its config row: only the pack it sells.
struct InAppOfferDefinition {
    std::string PackId;
};

} // namespace Tarnvale::Standins
