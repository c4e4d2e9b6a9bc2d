/*
 * Describes the step's one-time resource block to the reflection layer, pairing each field name
 * with its member pointer.
 */
#include "game/progression/CollectOneTimeResource.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<CollectOneTimeResource>& CollectOneTimeResource::Fields() {
    using T = CollectOneTimeResource;
    // Built on the first call and kept for the program's lifetime, so callers may hold the
    // returned reference.
    static const Engine::FieldList<T> fields =
        Engine::FieldList<T>("CollectOneTimeResource")
            .Field("TargetWorldObjectId", &T::TargetWorldObjectId, Engine::FieldFlag::Public)
            .Field("OneTimeResourceActive", &T::OneTimeResourceActive, Engine::FieldFlag::Public)
            .Field("SetValueFromField", &T::SetValueFromField, Engine::FieldFlag::Public)
            .Field("FieldAmount", &T::FieldAmount, Engine::FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Gameplay::Tutorial
