#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// An authored list of world-object ids (the objects a spawner may make).
class WorldObjectIdListProvider : public Engine::Component {
public:
    WorldObjectIdListProvider() = default;
    WorldObjectIdListProvider(const WorldObjectIdListProvider&) = default;

    /// The live list.
    std::vector<std::shared_ptr<WorldObjectId>>& Objects() { return _objects; }
    const std::vector<std::shared_ptr<WorldObjectId>>& Objects() const { return _objects; }

    static const Engine::FieldList<WorldObjectIdListProvider>& Fields();

private:
    std::vector<std::shared_ptr<WorldObjectId>> _objects;
};

} // namespace Tarnvale::World
