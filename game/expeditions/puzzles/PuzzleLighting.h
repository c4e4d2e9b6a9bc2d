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
    /// has fewer than `slots` material slots: checked when the work initialises, not in the middle
    /// of its scene.
    static void CheckSlots(const std::vector<Engine::MeshRenderer*>& renderers, const std::string& workName, const char* field,
                           int slots = 2);
    static void Light(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material,
                      int slot = 1);
    /// As Light, but only the renderers whose slot holds another material are written: for looks
    /// refreshed every frame, since writing the list allocates.
    static void Relight(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material,
                        int slot = 1);
    static void Relight(Engine::MeshRenderer* renderer, const std::shared_ptr<Engine::Material>& material, int slot = 1);
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
