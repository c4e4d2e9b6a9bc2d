#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The project's 32 object layers and their names (an engine-wide setting, like the tag list).
/// Layer 0 is "Default". Names are set once at start-up; look-ups are by name or index.
class Layers {
public:
    static constexpr int Count = 32;

    /// The index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed layer. Throws ArgumentOutOfRangeException outside 0..31.
    static const std::string& LayerToName(int layer);
    /// Names a layer. Throws ArgumentOutOfRangeException outside 0..31.
    static void SetName(int layer, std::string name);
    /// A bit mask of the named layers; throws ArgumentException for an unknown name.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

} // namespace Engine
