/*
 * Describes the pool to reflection by taking over the base pool's field list unchanged; the list
 * is built on the first call and shared afterwards.
 */
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<OffscreenIndicatorsPool>& OffscreenIndicatorsPool::Fields() {
    static const Engine::FieldList<OffscreenIndicatorsPool> fields =
        Engine::FieldList<OffscreenIndicatorsPool>("OffscreenIndicatorsPool").Base(Pools::IdTemplatePools::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Indicators
