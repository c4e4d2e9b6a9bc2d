#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::DialogRequests {

/// One line: who says it (an index into the dialog's avatar icons and the screen's avatars),
/// the speaker's name and the text.
struct DialogData {
    std::string Title;
    int UserId = 0;
    std::string Text;
};

/// A closing remark shown in a speech bubble over the NPC for `Duration` seconds.
struct FinalWords {
    std::string Title;
    float Duration = 0.0f;
};

/// The member below shares the record's name.
using FinalWordsRecord = FinalWords;

/// One dialog, from its config record or from the JSON of its localized text.
struct DialogContainer {
    std::string Title;
    std::vector<Consumables::RewardAmountConfig> Rewards;
    std::vector<DialogData> Primary;
    /// None when the record has no final words (or a localized text left them out).
    std::optional<FinalWordsRecord> FinalWords;
};

/// Readers of the record forms; a member of the wrong kind throws a FormatException naming it.
void FromConfigJson(const nlohmann::json& record, DialogData& data);
void FromConfigJson(const nlohmann::json& record, FinalWords& words);
void FromConfigJson(const nlohmann::json& record, DialogContainer& container);

} // namespace Tarnvale::DialogRequests
