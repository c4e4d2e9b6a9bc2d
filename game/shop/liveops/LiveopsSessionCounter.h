#pragma once

#include <memory>
#include <optional>

#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Persistence {
class LiveopsSessionsPersistentComponent;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Shop::Liveops {

/// Counts application sessions in the shared storage so the live-ops offer can open by itself
/// every few sessions. Writes raise no save request: the next save of the storage takes them.
class LiveopsSessionCounter {
public:
    LiveopsSessionCounter(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                          std::optional<Persistence::PersistenceId> sessionsId);

    /// Loads the count on the first call and adds one; without storage or id only warns.
    void AddSession();
    /// False before any AddSession; otherwise whether the count reached `sessionsBetweenShows`.
    bool ShouldAutoShowInAppOffer(int sessionsBetweenShows) const;
    void ResetSessions();
    /// The loaded count; 0 before any AddSession.
    int Sessions() const;

private:
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistence;
    std::optional<Persistence::PersistenceId> _sessionsId;
    std::shared_ptr<Persistence::LiveopsSessionsPersistentComponent> _sessionsPersistent;
};

} // namespace Tarnvale::Shop::Liveops
