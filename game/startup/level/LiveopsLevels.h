#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/shop/liveops/ILiveopsLevels.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

/// The live-ops packs' view of the base levels. Level object scope; main thread.
class LiveopsLevels final : public Shop::Liveops::ILiveopsLevels {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    explicit LiveopsLevels(std::shared_ptr<LevelsLoadService> levels) : _levels(std::move(levels)) {}
    int GetActiveLevelIndex() const override { return _levels->GetActiveLevelIndex(); }

private:
    std::shared_ptr<LevelsLoadService> _levels;
};

} // namespace Tarnvale::Startup
