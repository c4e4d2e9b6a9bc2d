#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Transform.h"
#include "game/interaction/visuals/IResourcePopups.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// Shows a popup with a resource icon over a point of its object for two seconds of game time
/// (the guided progression's information highlight). At most one popup at a time: a call while
/// the last one is still on screen does nothing. The popup is stopped when the wait ends, however
/// it ends, and when the object is cleared.
class ResourceHighlightItem : public World::WorldObjectComponentBase {
public:
    static constexpr float ShowDuration = 2.0f;

    ResourceHighlightItem() = default;
    ResourceHighlightItem(const ResourceHighlightItem& other) : WorldObjectComponentBase(other) {}

    /// Shows `icon` over `popupPoint` and waits ShowDuration honouring `ct` (cancelled: the task
    /// ends cancelled, the popup stopped). Completes at once while the last popup is on screen.
    Engine::Task<> ShowItem(std::string icon, Engine::Transform* popupPoint, Engine::CancellationToken ct);

    /// The presenter of the popup shown last, or null.
    IResourcePopupScreenPresenter* ResourcePopupScreenPresenter() const { return _resourcePopupScreenPresenter.get(); }

protected:
    void OnInit() override;
    void OnClear() override;

private:
    std::shared_ptr<IResourcePopups> _popups;
    std::shared_ptr<IResourcePopupScreenPresenter> _resourcePopupScreenPresenter;
};

} // namespace Tarnvale::Gameplay::Interaction
