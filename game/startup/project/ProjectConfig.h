#pragma once

#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Startup {

/// The build-dependent project settings, one record per build flavour.
class ProjectConfig {
public:
    static constexpr int DefaultTargetFps = 60;

    ProjectConfig() = default;
    ProjectConfig(int targetFps, bool isLogEnabled, bool debugAreasEnabled)
        : _targetFps(targetFps), _isLogEnabled(isLogEnabled), _debugAreasEnabled(debugAreasEnabled) {}

    /// The engine's target frame rate (also the headless frame time: 1 / TargetFps).
    int TargetFps() const { return _targetFps; }
    /// Switches the engine log on or off as a whole.
    bool IsLogEnabled() const { return _isLogEnabled; }
    /// Whether area visualisations of world objects are shown.
    bool DebugAreasEnabled() const { return _debugAreasEnabled; }

    static const Engine::FieldList<ProjectConfig>& Fields();

private:
    int _targetFps = DefaultTargetFps;
    bool _isLogEnabled = true;
    bool _debugAreasEnabled = false;
};

} // namespace Tarnvale::Startup
