/*
 * Holds pointers to the data catalogues of one level, plus the id of its speed-up config. The
 * values come in through the field list, as the class has no setters, and go out through plain
 * getters. LevelData forwards to those getters, so most readers need not hold this object.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/shop/offers/AdOfferData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/shop/ShopData.h"
#include "game/world/WorldObjectsData.h"

namespace Tarnvale::Levels {

/// The catalogues of one level ("type": "LevelDataAdditional").
class LevelDataAdditional : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "LevelDataAdditional";

    // LevelData passes the address of these getters to a helper that expects a const method
    // returning a const reference. A getter that returned by value would no longer fit there.
    const std::shared_ptr<Consumables::ConsumablesData>& ConsumablesData() const { return _consumablesData; }
    const std::shared_ptr<World::WorldObjectsData>& WorldObjectsData() const { return _worldObjectsData; }
    const std::shared_ptr<Gameplay::Combat::EquipmentsData>& EquipmentsData() const { return _equipmentsData; }
    const std::shared_ptr<Gameplay::Combat::WeaponsData>& WeaponsData() const { return _weaponsData; }
    const std::shared_ptr<Gameplay::Audio::SoundsData>& SoundsData() const { return _soundsData; }
    // Kept as an id and not as a pointer to data; LevelData returns it as a copy, or as an empty
    // string when it has no catalogues.
    const std::string& SpeedUpConfigId() const { return _speedUpConfigId; }
    const std::shared_ptr<Shop::ShopData>& ShopData() const { return _shopData; }
    const std::shared_ptr<Shop::Offers::AdOfferData>& AdOfferData() const { return _adOfferData; }

    static const Engine::FieldList<LevelDataAdditional>& Fields();

private:
    // Shared pointers start as null, so a catalogue that is not set reads as null.
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<World::WorldObjectsData> _worldObjectsData;
    std::shared_ptr<Gameplay::Combat::EquipmentsData> _equipmentsData;
    std::shared_ptr<Gameplay::Combat::WeaponsData> _weaponsData;
    std::shared_ptr<Gameplay::Audio::SoundsData> _soundsData;
    std::string _speedUpConfigId;
    std::shared_ptr<Shop::ShopData> _shopData;
    std::shared_ptr<Shop::Offers::AdOfferData> _adOfferData;
};

} // namespace Tarnvale::Levels
