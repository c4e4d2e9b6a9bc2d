#pragma once

#include <cstddef>
#include <string_view>

#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Persistence {

/// The one conditional member rule of the save format: a health record writes "ShieldPoints" and
/// "MaxShield" only when its "MaxShield" is greater than 0.
class ShieldContractResolver {
public:
    /// The class the rule applies to.
    static constexpr std::string_view kClassName = "HealthPersistentComponent";

    static bool AppliesTo(std::string_view className) { return className == kClassName; }

    /// Removes the two shield members from the member tokens that start at `from` (a position of
    /// the snapshot: the tokens of one component), unless the captured "MaxShield" is a number
    /// greater than 0.
    static void Apply(SaveSnapshot& snapshot, std::size_t from);
};

} // namespace Tarnvale::Persistence
