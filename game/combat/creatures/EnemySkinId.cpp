/*
 * Builds a fresh id object from the asset's GUID; holders of an earlier one keep it.
 */
#include "game/combat/creatures/EnemySkinId.h"

namespace Tarnvale::Gameplay::Combat {

void EnemySkinIdAsset::OnSetGuid() {
    _id = std::make_shared<EnemySkinId>();
    _id->SetStringValue(Guid());
    _id->OnAfterDeserialize();
}

} // namespace Tarnvale::Gameplay::Combat
