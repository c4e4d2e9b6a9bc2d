#pragma once

namespace Engine {

/// The payload of a stream whose items carry no data (clicks, hits, "done").
struct Unit {
    constexpr bool operator==(const Unit&) const { return true; }
};

} // namespace Engine
