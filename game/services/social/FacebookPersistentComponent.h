#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// The advert revenues the social bridge has buffered towards its next purchase event (shared
/// storage). Appending raises no save request; the next save of the storage writes the list.
class FacebookPersistentComponent : public PersistentComponent {
public:
    std::vector<double> Amount;
    static const Engine::FieldList<FacebookPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
