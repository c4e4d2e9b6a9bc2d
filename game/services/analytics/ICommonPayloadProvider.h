#pragma once

#include "game/services/analytics/AnalyticsMessage.h"

namespace Tarnvale::Services::Analytics {

/// Adds its keys to the common payload of every event; no two providers add the same key.
class ICommonPayloadProvider {
public:
    virtual ~ICommonPayloadProvider() = default;
    virtual void AddPayload(AnalyticsMessage& commonPayload) = 0;
};

} // namespace Tarnvale::Services::Analytics
