#pragma once

#include <memory>

#include "engine/reflect/DataAsset.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The authored form of a world-object id ("type": "WorldObjectId"): the asset's GUID is the id.
/// Every holder of the asset shares the one id it makes. Typed ids derive from it through
/// WorldObjectIdAssetOf<TId>.
class WorldObjectIdAsset : public Engine::DataAsset {
public:
    /// The id of this asset; null until the asset has a GUID.
    const std::shared_ptr<WorldObjectId>& Id() const { return _id; }

protected:
    /// Makes the id object of this asset's class.
    virtual std::shared_ptr<WorldObjectId> MakeId() const { return std::make_shared<WorldObjectId>(); }
    /// Builds the id from the asset's GUID text; a text that is no GUID gives the all-zero id and a warning.
    void OnSetGuid() override;

private:
    std::shared_ptr<WorldObjectId> _id;
};

/// The asset of a typed id class (a creature id, an equipment id, ...).
template <typename TId>
class WorldObjectIdAssetOf : public WorldObjectIdAsset {
protected:
    std::shared_ptr<WorldObjectId> MakeId() const override { return std::make_shared<TId>(); }
};

} // namespace Tarnvale::World
