/*
 * Names the three authored settings of the level loader for the engine's field reflection, each
 * entry pairing a text name with a member pointer, in a table built once on the first call.
 */
#include "game/startup/levels/LevelsServiceArgs.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Levels {

const Engine::FieldList<LevelsServiceArgs>& LevelsServiceArgs::Fields() {
    static const Engine::FieldList<LevelsServiceArgs> fields =
        Engine::FieldList<LevelsServiceArgs>("LevelsServiceArgs")
            .Field("PersistenceId", &LevelsServiceArgs::PersistenceId)
            .Field("LevelsInOrder", &LevelsServiceArgs::LevelsInOrder)
            .Field("AllLevelsData", &LevelsServiceArgs::AllLevelsData);
    return fields;
}

} // namespace Tarnvale::Levels
