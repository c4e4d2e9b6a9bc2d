/*
 * Binds the player's joystick service and its presenter into a container. `InstallBindings` first
 * settles on an input rectangle and a view, from the authored fields or else from the HUD screen,
 * and throws if either is still missing. The two factories capture what was found; the presenter's
 * factory resolves the service, and each object's deleter keeps alive what the object refers to.
 */
#include "game/player/input/PlayerInputInstaller.h"

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Keyboard.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ui/PlayerInputBlock.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"

namespace Tarnvale::Gameplay::Player {

const Engine::FieldList<PlayerInputInstaller>& PlayerInputInstaller::Fields() {
    using S = PlayerInputInstaller;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerInputInstaller")
                                                   .Field("_inputRect", &S::_inputRect)
                                                   .Field("_inputView", &S::_inputView);
    return fields;
}

void PlayerInputInstaller::InstallBindings(Engine::DiContainer& container) {
    // Local copies take the fallback values, so the authored fields stay as they were.
    Engine::RectTransform* inputRect = _inputRect;
    Ui::PlayerInputView* view = _inputView;
    // The screen is optional: with both fields authored the installer works without one.
    auto screen = container.TryResolve<Hud::GameplayScreen>();
    if (!inputRect || !view) {
        if (screen)
            if (Engine::Transform* area = screen->GetTransform()->Find(JoystickAreaName)) {
                // Each is filled in only where it is missing, so an authored rectangle can go with
                // the HUD's view. An area that is not a RectTransform gives null and ends in the
                // throw below.
                inputRect = inputRect ? inputRect : dynamic_cast<Engine::RectTransform*>(area);
                view = view ? view : area->GetGameObject()->GetComponent<Ui::PlayerInputView>();
            }
    }
    if (!inputRect || !view)
        throw Engine::InvalidOperationException("PlayerInputInstaller on '" + GetGameObject()->Path() +
                                                "' finds no input rectangle with a PlayerInputView: author them, or "
                                                "give the HUD screen a '" + JoystickAreaName +
                                                "' with a PlayerInputView.");
    container.Bind<PlayerInputService, Ui::IPlayerInputBlocker, Engine::IDisposable>().FromMethod(
        [inputRect, screen](Engine::DiContainer& c) {
            auto events = c.Resolve<Engine::EventSystem>();
            auto keyboard = c.Resolve<Engine::Keyboard>();
            auto* made = new PlayerInputService(inputRect, nullptr, *events, keyboard.get());
            // The service is given a plain reference and pointer to these two, so the deleter
            // holds shares of both; they are let go only after the service has been deleted.
            auto service = std::shared_ptr<PlayerInputService>(made, [events, keyboard](PlayerInputService* p) { delete p; });
            // The HUD's input blocks live in the scene scope, which does not see this one.
            if (screen)
                for (Ui::PlayerInputBlockBase* block : screen->GetGameObject()->GetComponentsInChildren<Ui::PlayerInputBlockBase>(true))
                    block->Construct(service);
            return service;
        });
    container.Bind<PlayerInputPresenter, Engine::IDisposable>().FromMethod([view](Engine::DiContainer& c) {
        auto input = c.Resolve<PlayerInputService>();
        // The presenter keeps only a reference to the service; the share in the deleter makes the
        // service outlast it, whichever order the other owners let go in.
        return std::shared_ptr<PlayerInputPresenter>(new PlayerInputPresenter(*view, *input),
                                                     [input](PlayerInputPresenter* p) { delete p; });
    });
}

} // namespace Tarnvale::Gameplay::Player
