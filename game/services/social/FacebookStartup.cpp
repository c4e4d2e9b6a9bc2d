/*
 * Passes the component's Start on to the social service's Init.
 */
#include "game/services/social/FacebookStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Services::Social {

void FacebookStartup::Start() {
    // Null until Construct has run; the logged path identifies the object.
    if (!_facebookService) {
        Engine::Log::Error("FacebookStartup on '{}' was not injected.", GetGameObject()->Path());
        return;
    }
    _facebookService->Init();
}

} // namespace Tarnvale::Services::Social
