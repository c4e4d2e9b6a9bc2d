#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// Holds the id of the world object it sits on (authored as the id asset's GUID).
class WorldObjectIdProvider : public Engine::Component {
public:
    WorldObjectIdProvider() = default;
    WorldObjectIdProvider(const WorldObjectIdProvider&) = default;

    /// The held id, or null when none is set.
    const std::shared_ptr<WorldObjectId>& Id() const { return _id; }
    void SetId(std::shared_ptr<WorldObjectId> newId) { _id = std::move(newId); }

    static const Engine::FieldList<WorldObjectIdProvider>& Fields();

private:
    std::shared_ptr<WorldObjectId> _id;
};

} // namespace Tarnvale::World
