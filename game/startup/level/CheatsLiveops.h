/*
 * Lets the debug panel activate a live-ops pack by id through the level's live-ops service.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/Inject.h"
#include "game/cheats/ILiveopsPacks.h"
#include "game/shop/liveops/ILiveopsService.h"

namespace Tarnvale::Startup {

/// The debug panel's view of the level's live-ops packs. Level object scope; main thread.
class CheatsLiveops final : public Project::Cheats::ILiveopsPacks {
public:
    using Inject = Engine::Inject<Engine::Optional<Shop::Liveops::ILiveopsService>>;
    // Accepts null, as the dependency is optional; ActivatePack deals with it.
    explicit CheatsLiveops(std::shared_ptr<Shop::Liveops::ILiveopsService> liveops) : _liveops(std::move(liveops)) {}

    bool ActivatePack(const std::string& packId) override {
        if (!_liveops) {
            Engine::Log::Warning("[Cheats] Liveops service is not available. Cannot activate pack: {}", packId);
            // False can mean either that there is no service or that the service declined the
            // pack. Only the first case logs this warning.
            return false;
        }
        return _liveops->ActivatePack(packId);
    }

private:
    std::shared_ptr<Shop::Liveops::ILiveopsService> _liveops;
};

} // namespace Tarnvale::Startup
