#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Indicators {
class IArrowHandle;
}
namespace Tarnvale::World {
class WorldObjectFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The arrows over goals and the resource popups the camera focus shows. One per level; the
/// steps hold the handles and subscriptions they get and give them back (a null handle: nothing shown).
class IHighlightInfoComponent {
public:
    virtual ~IHighlightInfoComponent() = default;
    /// Shows the resource popup with an arrow over `targetFlow` at each camera focus on it, until disposed.
    virtual std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(World::WorldObjectFlow* targetFlow,
                                                                      const std::string& sprite,
                                                                      Engine::CancellationToken ct) = 0;
    /// As above, over whatever the camera focuses on.
    virtual std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(const std::string& sprite,
                                                                      Engine::CancellationToken ct) = 0;
    virtual Engine::Task<> HighlightInfoIcon(World::WorldObjectFlow* targetFlow, const std::string& sprite,
                                             Engine::CancellationToken ct) = 0;
    virtual Indicators::IArrowHandle* ShowTargetArrow(Engine::Transform* target, float offsetY) = 0;
    virtual Indicators::IArrowHandle* ShowTargetUiArrow(Engine::Transform* target, float offsetY, bool activeSortingLayer) = 0;
    virtual void HideTargetArrow(Indicators::IArrowHandle* handle) = 0;
    virtual Engine::Task<> HideTargetArrowAsync(Indicators::IArrowHandle* handle) = 0;
    virtual void HideTargetUIArrow(Indicators::IArrowHandle* handle, bool immediately) = 0;
    virtual Engine::Task<> HideTargetUIArrowAsync(Indicators::IArrowHandle* handle) = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
