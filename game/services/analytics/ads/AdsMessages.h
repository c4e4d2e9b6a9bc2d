/*
 * Turns an advert event argument into message parameters by testing, at compile time, which field
 * interfaces its type derives from. The two-argument form appends to a message that may already
 * hold parameters; the other starts from an empty one and delegates.
 */
#pragma once

#include <string>
#include <type_traits>

#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/CommonAnalytics.h"
#include "game/services/analytics/ads/AdsEventArgsParts.h"

namespace Tarnvale::Services::Analytics {

/// The parameters of an advert-state event, from what its argument offers.
struct AdsMessages {
    /// Fills `message` in this order with what `args` offers: "placement" (also when null),
    /// "ad_network", "is_clicked" (when known), "message", "error_code", "attempt".
    template <typename TArgs>
    static void CreateMessage(const TArgs& args, AnalyticsMessage& message) {
        using M = CommonAnalytics::Messages;
        // The test uses the static type TArgs, so passing a record through a reference to one of
        // its interfaces would lose the other fields.
        if constexpr (std::is_base_of_v<IPlacementAccess, TArgs>) {
            const auto& placement = static_cast<const IPlacementAccess&>(args).Placement();
            // Both arms are wrapped so that the conditional has one type.
            message.Add(M::Placement, placement ? AnalyticsValue(*placement) : AnalyticsValue(nullptr));
        }
        // Shared by several fields. A failed TryGet leaves the old content behind, which is not
        // added again because Add runs only after a success.
        std::string text;
        int number = 0;
        if constexpr (std::is_base_of_v<INetworkNameAccess, TArgs>)
            if (static_cast<const INetworkNameAccess&>(args).TryGetNetworkName(text))
                message.Add(M::AdNetwork, text);
        // The inner if tests whether the state is known, so a known false is still added.
        if constexpr (std::is_base_of_v<IClickedStateAccess, TArgs>)
            if (auto clicked = static_cast<const IClickedStateAccess&>(args).IsClicked())
                message.Add(M::IsClicked, *clicked);
        if constexpr (std::is_base_of_v<IMessageAccess, TArgs>)
            if (static_cast<const IMessageAccess&>(args).TryGetMessage(text))
                message.Add(M::Message, text);
        if constexpr (std::is_base_of_v<IErrorCodeAccess, TArgs>)
            if (static_cast<const IErrorCodeAccess&>(args).TryGetErrorCode(number))
                message.Add(M::ErrorCode, number);
        if constexpr (std::is_base_of_v<IAttemptAccess, TArgs>)
            if (static_cast<const IAttemptAccess&>(args).TryGetAttempt(number))
                message.Add(M::Attempt, number);
    }

    /// A new message for `args` (see above).
    template <typename TArgs>
    static AnalyticsMessage CreateMessage(const TArgs& args) {
        AnalyticsMessage message;
        CreateMessage(args, message);
        return message;
    }
};

} // namespace Tarnvale::Services::Analytics
