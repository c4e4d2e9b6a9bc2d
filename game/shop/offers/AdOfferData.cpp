/*
 * Describes the ad offer's authored pictures and reads and checks its config record. Reading fills
 * the structs without judging them; FindAdOfferConfigError then looks for content that the reward
 * draw could not use. The icon lookups hand out pointers into IconInfos, which hold only while
 * that vector is unchanged.
 */
#include "game/shop/offers/AdOfferData.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Shop::Offers {

const Engine::FieldList<AdOfferIconData>& AdOfferIconData::Fields() {
    using S = AdOfferIconData;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("AdOfferIconData").Field("_id", &S::Id).Field("_sprite", &S::Sprite);
    return fields;
}

const Engine::FieldList<AdOfferData>& AdOfferData::Fields() {
    using S = AdOfferData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>(kAssetTypeName)
                                                   .Field("_id", &S::AdOfferId)
                                                   .Field("_configId", &S::ConfigId)
                                                   .Field("_weaponTypeId", &S::WeaponTypeId)
                                                   .Field("_iconInfos", &S::IconInfos);
    return fields;
}

// Compares ids with Equals, not by pointer, and passes over entries without an id. Null lets the
// caller fall back to another picture, as the presenter's OnRun does with the catalogue sprite.
const std::string* AdOfferData::GetIcon(const Consumables::ConsumablePersistenceId& id) const {
    for (const AdOfferIconData& icon : IconInfos)
        if (icon.Id && icon.Id->Equals(id))
            return &icon.Sprite;
    return nullptr;
}

const std::string* AdOfferData::GetIconFirst() const { return IconInfos.empty() ? nullptr : &IconInfos.front().Sprite; }

void FromConfigJson(const nlohmann::json& record, AdOfferInfoConfig& config) {
    using Core::ConfigJson::Read;
    Read(record, "WeaponLevel", config.WeaponLevel);
    Read(record, "Rewards", config.Rewards);
}

// The four times are taken as they come, with no range check: the presenter's WaitGameTime returns
// at once for a delay of 0 or less.
void FromConfigJson(const nlohmann::json& record, AdOfferConfig& config) {
    using Core::ConfigJson::Read;
    Read(record, "FirstDelay", config.FirstDelay);
    Read(record, "StartDelay", config.StartDelay);
    Read(record, "TimeBeforeShow", config.TimeBeforeShow);
    Read(record, "ShowTime", config.ShowTime);
    Read(record, "AdOfferInfo", config.AdOfferInfo);
}

// Returns at the first problem found, rows in order, so a record with several faults reports one
// of them at a time.
std::optional<std::string> FindAdOfferConfigError(const AdOfferConfig& config, const std::string& configId,
                                                  const Consumables::ConsumablesData& consumables) {
    const std::string record = "AdOfferConfig \"" + configId + "\": ";
    if (config.AdOfferInfo.empty())
        return record + "AdOfferInfo has no rows";
    for (std::size_t r = 0; r < config.AdOfferInfo.size(); ++r) {
        // Indexes in the message count from 0: an empty first tier in the second row reads
        // AdOfferInfo[1].Rewards[0] is empty.
        const std::string row = record + "AdOfferInfo[" + std::to_string(r) + "].Rewards";
        const auto& tiers = config.AdOfferInfo[r].Rewards;
        if (tiers.empty())
            return row + " has no tiers";
        for (std::size_t t = 0; t < tiers.size(); ++t) {
            const std::string tier = row + "[" + std::to_string(t) + "]";
            if (tiers[t].empty())
                return tier + " is empty";
            // One positive amount is enough: amounts 0 and 5 pass, 0 and -1 do not. An empty tier
            // would match here too, so it is tested before and gets its own message.
            if (std::none_of(tiers[t].begin(), tiers[t].end(), [](const auto& reward) { return reward.Amount > 0; }))
                return tier + " has no amount above 0";
        }
        // The shape first: a name is looked at only in a row whose tiers can all be drawn.
        for (std::size_t t = 0; t < tiers.size(); ++t)
            for (const auto& reward : tiers[t])
                if (!consumables.Contains(reward.Name))
                    return row + "[" + std::to_string(t) + "] names '" + reward.Name + "', which the level's catalogue lacks";
    }
    return std::nullopt;
}

} // namespace Tarnvale::Shop::Offers
