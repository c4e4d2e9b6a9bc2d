#pragma once

#include <memory>

#include "engine/reflect/DataAsset.h"
#include "game/consumables/ConsumablePersistenceId.h"

namespace Tarnvale::Consumables {

/// The authored form of a consumable id ("type": "ConsumablePersistenceId"): the asset's GUID is
/// the id. Every holder of the asset shares the one id it makes.
class ConsumablePersistenceIdAsset : public Engine::DataAsset {
public:
    /// The asset type name in content files.
    static constexpr const char* kAssetTypeName = "ConsumablePersistenceId";

    /// The id of this asset; null until the asset has a GUID.
    const std::shared_ptr<ConsumablePersistenceId>& Id() const { return _id; }

protected:
    /// Builds the id from the GUID text; a text that is no GUID gives the all-zero id and a warning.
    void OnSetGuid() override;

private:
    std::shared_ptr<ConsumablePersistenceId> _id;
};

} // namespace Tarnvale::Consumables
