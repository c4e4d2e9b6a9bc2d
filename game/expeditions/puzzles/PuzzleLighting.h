#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Material;
class MeshRenderer;
} // namespace Engine

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// Lighting a puzzle's renderer: slot 1 of its material list takes the lit material, the list is
/// written back as a whole.
class PuzzleLighting {
public:
    /// Throws InvalidOperationException naming the work and the renderer when one is missing or
    /// has fewer than two slots: checked when the work initialises, not in the middle of its scene.
    static void CheckSlots(const std::vector<Engine::MeshRenderer*>& renderers, const std::string& workName, const char* field);
    static void Light(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material);
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
