/*
 * Gives the project's fixed layer indices their names in the engine's layer table.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/scene/Layers.h"

namespace Engine {

void PhysicsLayers::RegisterNames() {
    struct Entry {
        int layer;
        const char* name;
    };
    static constexpr Entry Entries[] = {
        {Default, "Default"}, {TransparentFX, "TransparentFX"}, {IgnoreRaycast, "Ignore Raycast"},
        {Water, "Water"},     {UI, "UI"},                       {Walls, "Walls"},
        {MinimapBounds, "MinimapBounds"}, {Attack, "Attack"},
    };
    // Only layers with an empty name are written, so names set before this call win.
    for (const Entry& entry : Entries)
        if (Layers::LayerToName(entry.layer).empty())
            Layers::SetName(entry.layer, entry.name);
}

} // namespace Engine
