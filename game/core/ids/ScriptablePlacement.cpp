/*
 * Describes ScriptablePlacement to the engine's reflection through a one-field list, built on the
 * first call and shared by later ones.
 */
#include "game/core/ids/ScriptablePlacement.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Core {

const Engine::FieldList<ScriptablePlacement>& ScriptablePlacement::Fields() {
    static const Engine::FieldList<ScriptablePlacement> fields =
        Engine::FieldList<ScriptablePlacement>("ScriptablePlacement").Field("_placement", &ScriptablePlacement::_placement);
    return fields;
}

} // namespace Tarnvale::Core
