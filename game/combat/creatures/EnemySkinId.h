#pragma once

#include <memory>

#include "engine/reflect/DataAsset.h"
#include "game/core/ids/ScriptableId.h"

namespace Tarnvale::Gameplay::Combat {

/// The id of one enemy skin: the key of the enemy-skins pool.
class EnemySkinId : public Core::ScriptableId {
public:
    using ScriptableId::ScriptableId;
};

/// The authored form of an enemy skin id ("type": "EnemySkinId"): the asset's GUID is the id, and
/// every holder of the asset shares the one id it makes.
class EnemySkinIdAsset : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "EnemySkinId";

    /// The id of this asset; null until the asset has a GUID.
    const std::shared_ptr<EnemySkinId>& Id() const { return _id; }

protected:
    void OnSetGuid() override;

private:
    std::shared_ptr<EnemySkinId> _id;
};

} // namespace Tarnvale::Gameplay::Combat
