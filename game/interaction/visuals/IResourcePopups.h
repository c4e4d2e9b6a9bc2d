#pragma once

#include <memory>
#include <string>

#include "engine/scene/Transform.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Interaction {

/// The presenter of a shown resource popup (one icon), as a resource highlight drives it.
class IResourcePopupScreenPresenter {
public:
    virtual ~IResourcePopupScreenPresenter() = default;
    /// True while the popup holds its screen: from the show until its stop, hide included, ends.
    virtual bool HasScreen() const = 0;
    /// Puts the sprite (a content sprite name) on the popup's image.
    virtual void SetImage(const std::string& sprite) = 0;
    /// Starts closing the popup; nothing when it is closed or closing.
    virtual void Stop() = 0;
};

/// Shows resource popups over world points through the HUD's world popups; resolved from the
/// level container. Main thread only.
class IResourcePopups {
public:
    virtual ~IResourcePopups() = default;
    /// Runs a resource popup over `popupPoint`, raised by `heightMultiplier` popup heights, and
    /// returns its presenter (never null). The point must outlive the popup.
    virtual std::shared_ptr<IResourcePopupScreenPresenter> ShowResourcePopup(Engine::Transform& popupPoint,
                                                                             Ui::ScreenOpenType openType,
                                                                             float heightMultiplier) = 0;
};

} // namespace Tarnvale::Gameplay::Interaction
