/*
 * Describes the marker for reflection by extending the world object's field list with the colour.
 */
#include "game/progression/offers/TargetResourceFlow.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

const Engine::FieldList<TargetResourceFlow>& TargetResourceFlow::Fields() {
    // The first call also runs the base class's Fields(), so this list cannot be built before that
    // one.
    static const Engine::FieldList<TargetResourceFlow> fields = Engine::FieldList<TargetResourceFlow>("TargetResourceFlow")
                                                                    .Base(World::WorldObjectFlow::Fields())
                                                                    .Field("_color", &TargetResourceFlow::_color);
    return fields;
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
