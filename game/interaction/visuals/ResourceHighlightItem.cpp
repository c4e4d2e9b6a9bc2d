/*
 * Shows one resource popup at a time over a point of the object. Init resolves the popup service,
 * so it has to run before a highlight is shown; the presenter member then links the calls, telling
 * a later call whether a popup still holds its screen and letting the clear stop it.
 */
#include "game/interaction/visuals/ResourceHighlightItem.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Interaction {

void ResourceHighlightItem::OnInit() {
    _popups = GetFlow()->Resolve<IResourcePopups>();
}

void ResourceHighlightItem::OnClear() {
    // Moving the pointer out leaves the member null before the popup is stopped.
    if (auto presenter = std::move(_resourcePopupScreenPresenter))
        presenter->Stop();
    _popups = nullptr;
}

Engine::Task<> ResourceHighlightItem::ShowItem(std::string icon, Engine::Transform* popupPoint,
                                               Engine::CancellationToken ct) {
    if (_resourcePopupScreenPresenter && _resourcePopupScreenPresenter->HasScreen())
        co_return;
    if (!_popups)
        throw Engine::InvalidOperationException("Resource highlight '" + GetGameObject()->Name() +
                                                "' shows an item while its object is not initialised.");
    if (!popupPoint)
        throw Engine::ArgumentNullException("popupPoint");

    // The local reference keeps the presenter alive through the wait, even when OnClear empties
    // the member meanwhile.
    const std::shared_ptr<IResourcePopupScreenPresenter> presenter =
        _popups->ShowResourcePopup(*popupPoint, Ui::ScreenOpenType::Interactable, 1.0f);
    _resourcePopupScreenPresenter = presenter;
    presenter->SetImage(icon);
    // A popup left running would block every later call: it goes however the wait ends.
    try {
        co_await Engine::Delay(ShowDuration, ct);
    } catch (...) {
        presenter->Stop();
        throw;
    }
    presenter->Stop();
}

} // namespace Tarnvale::Gameplay::Interaction
