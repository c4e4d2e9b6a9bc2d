#pragma once

#include "game/persistence/PersistenceService.h"

namespace Tarnvale::Persistence {

/// The storage of the current base level. Its file-name postfix is "_levels"; its ending follows
/// the base level (SetLevelIndex).
class LevelPersistenceService : public PersistenceService {
public:
    static constexpr const char* kFileNamePostfix = "_levels";
    using PersistenceService::PersistenceService;

    /// Sets the file-name ending to "_" and index + 1: base level 0 saves to "..._1_<Type>".
    /// Called between Clear and Init.
    void SetLevelIndex(int index);
};

} // namespace Tarnvale::Persistence
