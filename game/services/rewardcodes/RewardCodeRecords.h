#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarnvale::Services::RewardCodes {

// The records that travel to and from the reward-code backend. Each travels as a JSON object whose
// members are written in the order declared here; absent values travel as null.

/// Any JSON value the backend keeps for a code (a reward's payload, an error's details).
using JsonObject = std::optional<nlohmann::ordered_json>;

/// 100-nanosecond ticks since the Unix epoch, UTC.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTimeOffset = std::chrono::time_point<std::chrono::system_clock, Ticks>;

struct FirestoreTimestamp {
    std::int64_t Seconds = 0;
    std::int32_t Nanoseconds = 0;
    /// The epoch plus Seconds plus Nanoseconds / 100 whole ticks (the division truncates).
    DateTimeOffset ToDateTimeOffset() const {
        return DateTimeOffset(std::chrono::seconds(Seconds) + Ticks(Nanoseconds / 100));
    }
};

struct GenerateRewardCodePayload {
    std::optional<std::string> RewardType; ///< required
    JsonObject Payload;
    std::optional<std::string> ExpiresAtIso;
    std::optional<std::string> Notes;
};

struct GenerateRewardCodeResult {
    std::optional<std::string> Code;
    std::optional<std::string> RewardType;
    std::optional<std::string> ExpiresAtIso;
};

struct ListRewardCodesPayload {
    std::optional<std::string> Status;
    std::optional<std::int32_t> Limit;
    std::optional<std::string> StartAfterIso;
    std::optional<bool> IncludeExpired;
};

struct RewardCodeRecord {
    std::string Code; ///< required
    std::optional<std::string> RewardType;
    JsonObject Payload;
    std::optional<FirestoreTimestamp> GeneratedAt;
    std::optional<std::string> GeneratedBy;
    std::optional<FirestoreTimestamp> ExpiresAt;
    std::optional<std::string> Status;
    std::optional<FirestoreTimestamp> UsedAt;
    std::optional<std::string> UsedBy;
    std::optional<std::string> Notes;
    bool IsExpired = false;
};

struct ListRewardCodesResult {
    std::vector<RewardCodeRecord> Items;
    std::optional<std::string> NextPageCursor;
};

struct RedeemRewardCodePayload {
    std::optional<std::string> Code; ///< required
};

struct RedeemRewardCodeResult {
    std::optional<std::string> RewardType;
    JsonObject Payload;
};

struct RemoveRewardCodePayload {
    std::optional<std::string> Code; ///< required
};

struct RemoveRewardCodeResult {
    std::optional<std::string> Code;
};

struct CallableError {
    std::int32_t Status = 0;
    std::optional<std::string> Message;
    JsonObject Details;
};

struct RewardConsumablePayload {
    std::optional<std::string> Name;
    std::optional<std::int32_t> Amount;
};

/// The reward described inside a redeem result's payload.
struct RewardPayloadModel {
    std::optional<std::string> Name;
    std::optional<std::int32_t> Amount;
    std::shared_ptr<RewardPayloadModel> Reward;
    std::vector<RewardConsumablePayload> Consumables;

    /// The nested reward when there is one, else this model.
    const RewardPayloadModel& ResolveEffectiveReward() const { return Reward ? *Reward : *this; }
    /// The first consumable of the list, or none.
    const RewardConsumablePayload* GetPrimaryConsumable() const {
        return Consumables.empty() ? nullptr : &Consumables.front();
    }
};

} // namespace Tarnvale::Services::RewardCodes
