#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Shop {

/// The shop installer's arguments: the "Configs.json" id of the shop's config and the saved
/// object that records bought one-time packs (the shop's own object when none).
struct ShopServiceArgs {
    std::string ConfigId;
    std::shared_ptr<Persistence::PersistenceIdAsset> PersistentId;
    static const Engine::FieldList<ShopServiceArgs>& Fields();
};

} // namespace Tarnvale::Shop
