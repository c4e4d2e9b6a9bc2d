#pragma once

#include "game/persistence/PersistenceService.h"

namespace Tarnvale::Persistence {

/// The storage that follows the player everywhere: hard currency, level index, locale, shop, boosters.
/// Its file-name postfix is "_shared" and its ending stays "".
class SharedPersistenceService : public PersistenceService {
public:
    static constexpr const char* kFileNamePostfix = "_shared";
    using PersistenceService::PersistenceService;
};

} // namespace Tarnvale::Persistence
