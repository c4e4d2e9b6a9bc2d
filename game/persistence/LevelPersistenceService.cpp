/*
 * Maps a zero-based level index to a one-based file-name ending: 4 gives "_5".
 */
#include "game/persistence/LevelPersistenceService.h"

#include <string>

namespace Tarnvale::Persistence {

void LevelPersistenceService::SetLevelIndex(int index) {
    Storage().SetFileNameEnding("_" + std::to_string(index + 1));
}

} // namespace Tarnvale::Persistence
