#pragma once

#include "engine/scene/GameObject.h"

namespace Tarnvale::DialogRequests {

/// Shows or hides an optional authored part; a part left unset is skipped.
inline void SetActive(Engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

} // namespace Tarnvale::DialogRequests
