/*
 * Registers the advert revenue buffer with the reflection layer, under the key "Amount" and
 * flagged Public.
 */
#include "game/services/social/FacebookPersistentComponent.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

// The list is built on the first call and shared by later ones.
const Engine::FieldList<FacebookPersistentComponent>& FacebookPersistentComponent::Fields() {
    static const Engine::FieldList<FacebookPersistentComponent> fields =
        Engine::FieldList<FacebookPersistentComponent>("FacebookPersistentComponent")
            .Field("Amount", &FacebookPersistentComponent::Amount, Engine::FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
