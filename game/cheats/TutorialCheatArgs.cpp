#include "game/cheats/TutorialCheatArgs.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Project::Cheats {

const Engine::FieldList<TutorialCheatArgs>& TutorialCheatArgs::Fields() {
    static const Engine::FieldList<TutorialCheatArgs> fields = Engine::FieldList<TutorialCheatArgs>("TutorialCheatArgs")
                                                                   .Field("StartId", &TutorialCheatArgs::StartId)
                                                                   .Field("FeatureId", &TutorialCheatArgs::FeatureId)
                                                                   .Field("EndId", &TutorialCheatArgs::EndId);
    return fields;
}

} // namespace Tarnvale::Project::Cheats
