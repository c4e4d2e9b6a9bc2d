/*
 * Passes a pack id from the debug panel to the level's live-ops service, if there is one. The
 * subscription lasts from Initialize to Dispose.
 */
#include "game/cheats/LiveopsCheat.h"

#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/ILiveopsPacks.h"

namespace Tarnvale::Project::Cheats {

LiveopsCheat::LiveopsCheat(std::shared_ptr<ILiveopsPacks> liveops) : _liveops(std::move(liveops)) {}

void LiveopsCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->LiveopsActivatePackRequested, [this](std::string id) { ActivateLiveopsPack(id); });
}

void LiveopsCheat::Dispose() {
    // Null options mean Initialize never ran, so there is nothing to remove.
    if (_options)
        _subscriptions.RemoveAll();
}

void LiveopsCheat::ActivateLiveopsPack(const std::string& packId) {
    if (packId.empty())
        return;
    // Tested after the id, so an empty request stays silent even without a service.
    if (!_liveops) {
        Engine::Log::Warning("[Cheats] Liveops service is not available. Cannot activate pack: {}", packId);
        return;
    }
    // The result is dropped: a pack already active or obtained gives no message here.
    _liveops->ActivatePack(packId);
}

} // namespace Tarnvale::Project::Cheats
