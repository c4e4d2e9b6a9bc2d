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

namespace {
template <typename T>
void Component(Engine::ComponentTypeRegistry& components, const char* name) {
    if (!components.Find(name))
        components.Register<T>(name);
}
template <typename A>
void Asset(Engine::AssetTypeRegistry& assets, const char* name) {
    if (!assets.Find(name))
        assets.Register<A>(name);
}
} // namespace

void RegisterCombatTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    Component<UpgradeFlow>(components, "UpgradeFlow");
    Component<Health>(components, "Health");
    Component<PlayerHealth>(components, "PlayerHealth");
    Component<EquipmentsInstaller>(components, "EquipmentsInstaller");

    Asset<EquipmentIdAsset>(assets, EquipmentIdAsset::kAssetTypeName);
    Asset<EquipmentsData>(assets, EquipmentsData::kAssetTypeName);
}

} // namespace Tarnvale::Gameplay::Combat
