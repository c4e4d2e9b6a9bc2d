#pragma once

#include <memory>
#include <string>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Project::Cheats {

class CheatOptions;
class ILiveopsPacks;

/// The Liveops buttons: activates the asked pack on the level's live-ops service.
class LiveopsCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::Optional<ILiveopsPacks>>;
    explicit LiveopsCheat(std::shared_ptr<ILiveopsPacks> liveops);

    void Initialize() override;
    void Dispose() override;

    /// Nothing for an empty id; without a live-ops service, a warning.
    void ActivateLiveopsPack(const std::string& packId);

private:
    std::shared_ptr<ILiveopsPacks> _liveops;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
};

} // namespace Tarnvale::Project::Cheats
