#pragma once

#include <cstdint>

namespace Engine {

/// The project's physics layers: the indices the game relies on and the names it looks them up by.
/// RegisterNames() writes them into the engine's layer table (engine/scene/Layers.h) at start-up.
struct PhysicsLayers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    /// Level geometry that blocks line of sight ("Walls").
    static constexpr int Walls = 8;
    /// Areas that only answer point questions (the minimap's ground); no query or controller
    /// asks for this layer ("MinimapBounds").
    static constexpr int MinimapBounds = 9;
    /// Everything a weapon, trap or turret can hit ("Attack").
    static constexpr int Attack = 13;

    /// Names the layers above; layers that already carry a name keep it.
    static void RegisterNames();
    /// The bit of one layer.
    static constexpr uint32_t Mask(int layer) { return 1u << layer; }
};

} // namespace Engine
