/*
 * Lists the parts of a level's offer record under the names authored files use, so that the record
 * can be filled by reflection.
 */
#include "game/offers/OneTimeResourceArgs.h"

#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

const Engine::FieldList<OneTimeResourceArgs>& OneTimeResourceArgs::Fields() {
    using A = OneTimeResourceArgs;
    // Built on the first call and kept for the program's life. Each quoted name equals its
    // member's name, but only the member pointer follows a rename; the string must be kept as the
    // files have it.
    static const Engine::FieldList<A> fields = Engine::FieldList<A>("OneTimeResourceArgs")
                                                   .Field("ConfigId", &A::ConfigId)
                                                   .Field("ResourceOneTimeId", &A::ResourceOneTimeId)
                                                   .Field("CollectVFXId", &A::CollectVFXId)
                                                   .Field("CollectSoundId", &A::CollectSoundId)
                                                   .Field("RewardAdId", &A::RewardAdId);
    return fields;
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
