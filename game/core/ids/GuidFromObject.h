#pragma once

#include <string_view>

#include "game/core/ids/Guid.h"

namespace Tarnvale::Core {

/// Stable ids for scene objects without an authored id asset, made from their names.
class GuidFromObject {
public:
    /// The GUID of a scene object named `name` (MD5 of its UTF-8 bytes). Renaming the object
    /// changes it, and with it the key of everything saved under it.
    static Guid CalcGuidFromName(std::string_view name) { return Guid::FromName(name); }

    /// The GUID of a scene object (an Engine::GameObject, or anything with a Name()).
    template <typename SceneObject>
        requires requires(const SceneObject& object) { object.Name(); }
    static Guid CalcGuidFromName(const SceneObject& object) {
        return Guid::FromName(object.Name());
    }
};

} // namespace Tarnvale::Core
