#include "game/expeditions/puzzles/PuzzleLighting.h"

#include "engine/core/Exceptions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void PuzzleLighting::CheckSlots(const std::vector<Engine::MeshRenderer*>& renderers, const std::string& workName, const char* field) {
    for (size_t i = 0; i < renderers.size(); ++i) {
        const Engine::MeshRenderer* renderer = renderers[i];
        if (!renderer)
            throw Engine::InvalidOperationException("Puzzle work '" + workName + "': " + field + "[" + std::to_string(i) +
                                                    "] names no renderer.");
        if (renderer->MaterialCount() < 2)
            throw Engine::InvalidOperationException("Puzzle work '" + workName + "': renderer '" + renderer->GetGameObject()->Path() +
                                                    "' has " + std::to_string(renderer->MaterialCount()) +
                                                    " material slot, two are needed to light it.");
    }
}

void PuzzleLighting::Light(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material) {
    for (auto* renderer : renderers) {
        auto materials = renderer->SharedMaterials();
        materials[1] = material;
        renderer->SetSharedMaterials(std::move(materials));
    }
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
