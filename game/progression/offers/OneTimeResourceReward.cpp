/*
 * Builds the list of reflected fields for one reward entry on first use and returns that same list
 * afterwards.
 */
#include "game/progression/offers/OneTimeResourceReward.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

const Engine::FieldList<OneTimeResourceReward>& OneTimeResourceReward::Fields() {
    using Engine::FieldFlag;
    // A function-local static is initialised once, even with concurrent first calls, so the
    // returned reference stays valid between calls.
    static const Engine::FieldList<OneTimeResourceReward> fields = Engine::FieldList<OneTimeResourceReward>("OneTimeResourceReward")
                                                                       .Field("Name", &OneTimeResourceReward::Name, FieldFlag::Public)
                                                                       .Field("Amount", &OneTimeResourceReward::Amount, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
