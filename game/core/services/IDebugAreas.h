#pragma once

namespace Tarnvale::Core {

/// Whether the range area views of weapons and enemies start shown (a build's debug switch).
/// The project start-up binds it run-wide from its config.
class IDebugAreas {
public:
    virtual ~IDebugAreas() = default;
    virtual bool DebugAreasEnabled() const = 0;
};

} // namespace Tarnvale::Core
