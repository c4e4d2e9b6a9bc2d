#pragma once

#include <cstdint>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// The chosen locale, as an index into the package's available locales; on the shared object
/// named by LocaleFontsData.LocalizationId. Plain assignment: it reaches the disk with the shared
/// save of the level leave that follows every change.
class LocalizationPersistentComponent : public PersistentComponent {
public:
    std::int32_t LocalizationId = 0;
    static const Engine::FieldList<LocalizationPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
