#pragma once

#include "engine/platform/IUtcClock.h"

namespace Engine {

/// The device's clock. The app binds it; nothing else reads the system clock.
class SystemUtcClock final : public IUtcClock {
public:
    TimePoint UtcNow() const override;
};

} // namespace Engine
