#pragma once

#include <memory>
#include <string>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/startup/levels/LevelDataAdditional.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Levels {

/// One level: its id, the name of its scene and its catalogues ("type": "LevelData").
class LevelData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "LevelData";

    /// The level's id; null when the asset names none.
    std::shared_ptr<World::WorldObjectId> Id() const { return _id ? _id->Id() : nullptr; }
    const std::string& SceneName() const { return _sceneName; }
    /// The catalogues; null when the asset names none.
    const std::shared_ptr<LevelDataAdditional>& Additional() const { return _levelDataAdditional; }

    // The catalogues of Additional(), or null when there is none.
    std::shared_ptr<Consumables::ConsumablesData> ConsumablesData() const { return Get(&LevelDataAdditional::ConsumablesData); }
    std::shared_ptr<World::WorldObjectsData> WorldObjectsData() const { return Get(&LevelDataAdditional::WorldObjectsData); }
    std::shared_ptr<Gameplay::Combat::EquipmentsData> EquipmentsData() const { return Get(&LevelDataAdditional::EquipmentsData); }
    std::shared_ptr<Gameplay::Combat::WeaponsData> WeaponsData() const { return Get(&LevelDataAdditional::WeaponsData); }
    std::shared_ptr<Gameplay::Audio::SoundsData> SoundsData() const { return Get(&LevelDataAdditional::SoundsData); }
    std::shared_ptr<Shop::ShopData> ShopData() const { return Get(&LevelDataAdditional::ShopData); }
    std::shared_ptr<Shop::Offers::AdOfferData> AdOfferData() const { return Get(&LevelDataAdditional::AdOfferData); }
    std::string SpeedUpConfigId() const { return _levelDataAdditional ? _levelDataAdditional->SpeedUpConfigId() : ""; }

    /// Authoring, for levels made by code.
    void Set(std::shared_ptr<World::WorldObjectIdAsset> id, std::string sceneName,
             std::shared_ptr<LevelDataAdditional> additional) {
        _id = std::move(id);
        _sceneName = std::move(sceneName);
        _levelDataAdditional = std::move(additional);
    }

    static const Engine::FieldList<LevelData>& Fields();

private:
    template <typename T>
    T Get(const T& (LevelDataAdditional::*getter)() const) const {
        return _levelDataAdditional ? ((*_levelDataAdditional).*getter)() : T{};
    }

    std::shared_ptr<World::WorldObjectIdAsset> _id;
    std::string _sceneName;
    std::shared_ptr<LevelDataAdditional> _levelDataAdditional;
};

} // namespace Tarnvale::Levels
