/*
 * Forwards the component's Start to the injected cloud service's Init; without a service it logs
 * the object's path and stops.
 */
#include "game/services/cloud/FirebaseStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Services::Cloud {

void FirebaseStartup::Start() {
    if (!_firebaseService) {
        Engine::Log::Error("FirebaseStartup on '{}' was not injected.", GetGameObject()->Path());
        return;
    }
    _firebaseService->Init();
}

} // namespace Tarnvale::Services::Cloud
