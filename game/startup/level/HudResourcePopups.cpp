/*
 * Shows resource popups over world objects through the HUD's world popups. Each request starts a
 * popup presenter there and returns a handle around it, through which the world object changes the
 * picture or stops the popup.
 */
#include "game/startup/level/HudResourcePopups.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/Image.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/ResourcePopupScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"

namespace Tarnvale::Startup {

namespace {

using Gameplay::Ui::ResourcePopupScreen;
using Gameplay::Ui::ResourcePopupScreenPresenter;

/// A running resource popup as the world object drives it.
class ResourcePopupHandle final : public Gameplay::Interaction::IResourcePopupScreenPresenter {
public:
    explicit ResourcePopupHandle(std::shared_ptr<ResourcePopupScreenPresenter> presenter)
        : _presenter(std::move(presenter)) {}

    // Asked of the presenter at each call, since the screen may be absent while the handle is
    // still held.
    bool HasScreen() const override { return _presenter->Screen() != nullptr; }
    void SetImage(const std::string& sprite) override {
        // The screen and its image may each be missing; the sprite name is then dropped, not kept
        // for later.
        if (ResourcePopupScreen* screen = _presenter->Screen(); screen && screen->Image())
            screen->Image()->SetSpriteName(sprite);
    }
    void Stop() override { _presenter->Stop(); }

private:
    // A share, so the presenter outlasts its popup for as long as the world object keeps the
    // handle.
    std::shared_ptr<ResourcePopupScreenPresenter> _presenter;
};

} // namespace

HudResourcePopups::HudResourcePopups(std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud) : _hud(std::move(hud)) {
    if (!_hud)
        throw Engine::ArgumentNullException("hud");
}

std::shared_ptr<Gameplay::Interaction::IResourcePopupScreenPresenter> HudResourcePopups::ShowResourcePopup(
    Engine::Transform& popupPoint, Gameplay::Ui::ScreenOpenType openType, float heightMultiplier) {
    // Every call makes a new handle and a new popup request; nothing here looks for one already
    // running over the same point.
    return std::make_shared<ResourcePopupHandle>(
        _hud->ScreenPopups().ShowScreen<ResourcePopupScreenPresenter, ResourcePopupScreen>(&popupPoint, openType,
                                                                                           heightMultiplier));
}

} // namespace Tarnvale::Startup
