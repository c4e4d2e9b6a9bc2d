#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "game/services/rewardcodes/RewardCodeRecords.h"

namespace Tarnvale::Services::RewardCodes {

/// A record that could not be written or read as JSON: malformed text, a member of the wrong
/// type, or a required member missing or null. The message names the member's path.
class JsonSerializationException : public Engine::Exception {
public:
    explicit JsonSerializationException(const std::string& message) : Engine::Exception(message) {}
};

/// The JSON texts of the reward-code records: compact, members in declaration order, absent
/// values as null. Writing a request whose required member is null throws
/// JsonSerializationException; so does reading text that does not fit the record.
struct RewardCodeJson {
    /// {"data": payload} as text.
    static std::string WriteRequest(const GenerateRewardCodePayload& payload);
    static std::string WriteRequest(const ListRewardCodesPayload& payload);
    static std::string WriteRequest(const RedeemRewardCodePayload& payload);
    static std::string WriteRequest(const RemoveRewardCodePayload& payload);

    /// The "result" of a reply; none when the text is empty or "result" is absent or null.
    static std::optional<GenerateRewardCodeResult> ReadGenerateResult(const std::string& text);
    static std::optional<ListRewardCodesResult> ReadListResult(const std::string& text);
    static std::optional<RedeemRewardCodeResult> ReadRedeemResult(const std::string& text);
    static std::optional<RemoveRewardCodeResult> ReadRemoveResult(const std::string& text);

    /// The "error" of a reply; none when the text is empty or "error" is absent or null.
    static std::optional<CallableError> ReadError(const std::string& text);

    /// A redeem result's payload as a reward description.
    static RewardPayloadModel ReadRewardPayload(const nlohmann::ordered_json& payload);
};

} // namespace Tarnvale::Services::RewardCodes
