#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Shop::Offers {

/// The large picture of one consumable on the ad-offer screen.
struct AdOfferIconData {
    std::shared_ptr<Consumables::ConsumablePersistenceId> Id;
    std::string Sprite;
    static const Engine::FieldList<AdOfferIconData>& Fields();
};

/// The level's timed ad offer (asset "AdOfferData", named by the level's data): the id of its
/// saved flag and of its adverts, its config record, the weapon type whose level picks the
/// reward row, and the screen's pictures.
class AdOfferData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "AdOfferData";

    std::shared_ptr<World::WorldObjectId> AdOfferId;
    std::string ConfigId;
    std::shared_ptr<World::WorldObjectId> WeaponTypeId;
    std::vector<AdOfferIconData> IconInfos;

    /// The sprite of the first picture of `id`; null when none.
    const std::string* GetIcon(const Consumables::ConsumablePersistenceId& id) const;
    /// The first picture's sprite; null without pictures.
    const std::string* GetIconFirst() const;

    static const Engine::FieldList<AdOfferData>& Fields();
};

/// One row of the offer's rewards: for the weapon level, three tiers (0 the rarest, 2 the commonest).
struct AdOfferInfoConfig {
    int WeaponLevel = 0;
    std::vector<std::vector<Consumables::RewardAmountConfig>> Rewards;
};
void FromConfigJson(const nlohmann::json& record, AdOfferInfoConfig& config);

/// The config record of the offer's timing (seconds) and rewards.
struct AdOfferConfig {
    int FirstDelay = 0;
    int StartDelay = 0;
    int TimeBeforeShow = 0;
    int ShowTime = 0;
    std::vector<AdOfferInfoConfig> AdOfferInfo;
};
void FromConfigJson(const nlohmann::json& record, AdOfferConfig& config);

/// What keeps the offer from running, as "AdOfferConfig \"<id>\": ...", or none: no rows, a row
/// without tiers or with an empty tier, a tier whose amounts are all 0 or less (its roll would
/// never end), or a reward the level's catalogue lacks.
std::optional<std::string> FindAdOfferConfigError(const AdOfferConfig& config, const std::string& configId,
                                                  const Consumables::ConsumablesData& consumables);

} // namespace Tarnvale::Shop::Offers
