#include "game/combat/CombatRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsInstaller.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/combat/upgrades/UpgradeFlow.h"

namespace Tarnvale::Gameplay::Combat {

void RegisterCombatTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.RegisterOnce<UpgradeFlow>("UpgradeFlow");
    components.RegisterOnce<Health>("Health");
    components.RegisterOnce<PlayerHealth>("PlayerHealth");
    components.RegisterOnce<EquipmentsInstaller>("EquipmentsInstaller");

    assets.RegisterOnce<EquipmentIdAsset>(EquipmentIdAsset::kAssetTypeName);
    assets.RegisterOnce<EquipmentsData>(EquipmentsData::kAssetTypeName);
}

} // namespace Tarnvale::Gameplay::Combat
