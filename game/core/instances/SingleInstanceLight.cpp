#include "game/core/instances/SingleInstanceLight.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Utils {

const Engine::FieldList<SingleInstanceLight>& SingleInstanceLight::Fields() {
    using S = SingleInstanceLight;
    // The member is the base's; the list names it as this class's.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("SingleInstanceLight").Field("_component", static_cast<Engine::Light* S::*>(&S::_component));
    return fields;
}

} // namespace Tarnvale::Utils
