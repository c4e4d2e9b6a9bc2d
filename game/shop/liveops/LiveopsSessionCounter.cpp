/*
 * Keeps one session tally in a shared-storage component that AddSession finds or makes and then
 * caches. The threshold check, the reset and the getter work on that cached pointer alone, so
 * until AddSession has got past its guards they neither see nor change a count stored earlier.
 */
#include "game/shop/liveops/LiveopsSessionCounter.h"

#include "engine/core/Log.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"

namespace Tarnvale::Shop::Liveops {

LiveopsSessionCounter::LiveopsSessionCounter(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                                             std::optional<Persistence::PersistenceId> sessionsId)
    : _sharedPersistence(std::move(sharedPersistence)), _sessionsId(std::move(sessionsId)) {}

void LiveopsSessionCounter::AddSession() {
    if (!_sharedPersistence) {
        Engine::Log::Warning("[Liveops] SharedPersistenceService is null, cannot increment session.");
        return;
    }
    if (!_sessionsId) {
        Engine::Log::Warning("[Liveops] Sessions PersistenceId is null, cannot increment session.");
        return;
    }
    // Fetched once and kept for later calls; the two guards above are what make both dereferences
    // valid.
    if (!_sessionsPersistent)
        _sessionsPersistent = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::LiveopsSessionsPersistentComponent>(
            *_sharedPersistence, *_sessionsId);
    ++_sessionsPersistent->Sessions;
}

// With 3, counts 1 and 2 give false while 3, 4 and later give true: the answer stays true until
// ResetSessions sets the count back to 0.
bool LiveopsSessionCounter::ShouldAutoShowInAppOffer(int sessionsBetweenShows) const {
    return _sessionsPersistent && _sessionsPersistent->Sessions >= sessionsBetweenShows;
}

void LiveopsSessionCounter::ResetSessions() {
    if (_sessionsPersistent)
        _sessionsPersistent->Sessions = 0;
}

int LiveopsSessionCounter::Sessions() const { return _sessionsPersistent ? _sessionsPersistent->Sessions : 0; }

} // namespace Tarnvale::Shop::Liveops
