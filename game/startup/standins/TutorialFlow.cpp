/*
 * Supplies the reflection entry of TutorialFlow, chaining in the WorldObjectFlow fields and adding
 * none of its own.
 */
#include "game/startup/standins/TutorialFlow.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Standins {

const Engine::FieldList<TutorialFlow>& TutorialFlow::Fields() {
    static const Engine::FieldList<TutorialFlow> fields =
        Engine::FieldList<TutorialFlow>("TutorialFlow").Base(World::WorldObjectFlow::Fields());
    return fields;
}

} // namespace Tarnvale::Standins
