#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::World {

/// Names the level root under which the registry looks for world objects.
class WorldObjectsArgs : public Engine::Component {
public:
    WorldObjectsArgs() = default;
    WorldObjectsArgs(const WorldObjectsArgs&) = default;

    Engine::Transform* Root() const { return _root; }
    /// Authoring, for levels built by code.
    void SetRoot(Engine::Transform* root) { _root = root; }

    void OnCopied(const Engine::CopyMap& map) override { _root = map.MapAs(_root); }
    static const Engine::FieldList<WorldObjectsArgs>& Fields();

private:
    Engine::Transform* _root = nullptr;
};

} // namespace Tarnvale::World
