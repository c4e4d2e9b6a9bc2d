/*
 * Reads std::chrono::system_clock afresh at each call, with no caching or adjustment.
 */
#include "engine/platform/SystemUtcClock.h"

namespace Engine {

IUtcClock::TimePoint SystemUtcClock::UtcNow() const { return std::chrono::system_clock::now(); }

} // namespace Engine
