/*
 * Lists the project settings for the engine's field reflection. The text names are separate from
 * the member names ("TargetFps" points to _targetFps), so renaming a member does not change the
 * reflected name.
 */
#include "game/startup/project/ProjectConfig.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Startup {

const Engine::FieldList<ProjectConfig>& ProjectConfig::Fields() {
    static const Engine::FieldList<ProjectConfig> fields = Engine::FieldList<ProjectConfig>("ProjectConfig")
                                                               .Field("TargetFps", &ProjectConfig::_targetFps)
                                                               .Field("IsLogEnabled", &ProjectConfig::_isLogEnabled)
                                                               .Field("DebugAreasEnabled", &ProjectConfig::_debugAreasEnabled);
    return fields;
}

} // namespace Tarnvale::Startup
