/*
 * Describes the saved locale choice to the reflection system, giving its single index the field
 * name by which it is known outside the C++ code.
 */
#include "game/localization/LocalizationPersistentComponent.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

const Engine::FieldList<LocalizationPersistentComponent>& LocalizationPersistentComponent::Fields() {
    static const Engine::FieldList<LocalizationPersistentComponent> fields =
        Engine::FieldList<LocalizationPersistentComponent>("LocalizationPersistentComponent")
            .Field("LocalizationId", &LocalizationPersistentComponent::LocalizationId, Engine::FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
