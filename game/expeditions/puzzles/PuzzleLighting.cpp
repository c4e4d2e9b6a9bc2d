/*
 * Swaps one material in a renderer's list to make it look lit, and checks beforehand that the list
 * is long enough. CheckSlots is meant to run once at set-up, since Light and Relight index the
 * slot without a range check. Relight compares first and falls through to Light when the material
 * differs.
 */
#include "game/expeditions/puzzles/PuzzleLighting.h"

#include "engine/core/Exceptions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void PuzzleLighting::CheckSlots(const std::vector<Engine::MeshRenderer*>& renderers, const std::string& workName, const char* field,
                                int slots) {
    static const char* const kCounts[] = {"none", "one", "two", "three", "four"};
    // The first bad entry throws, and an empty list passes.
    for (size_t i = 0; i < renderers.size(); ++i) {
        const Engine::MeshRenderer* renderer = renderers[i];
        if (!renderer)
            throw Engine::InvalidOperationException("Puzzle work '" + workName + "': " + field + "[" + std::to_string(i) +
                                                    "] names no renderer.");
        // With slots = 2, a renderer with one material gives "has 1 material slot, two are needed
        // to light it."; a count outside 0 to 4 is written in digits.
        if (renderer->MaterialCount() < slots)
            throw Engine::InvalidOperationException(
                "Puzzle work '" + workName + "': renderer '" + renderer->GetGameObject()->Path() + "' has " +
                std::to_string(renderer->MaterialCount()) + " material slot" + (renderer->MaterialCount() == 1 ? "" : "s") + ", " +
                (slots >= 0 && slots <= 4 ? kCounts[slots] : std::to_string(slots).c_str()) + " are needed to light it.");
    }
}

void PuzzleLighting::Light(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material,
                           int slot) {
    for (auto* renderer : renderers) {
        // This is a local copy, so the renderer changes at SetSharedMaterials. With slot 1, a list
        // {a, b} becomes {a, material} and slot 0 is kept.
        auto materials = renderer->SharedMaterials();
        materials[static_cast<size_t>(slot)] = material;
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void PuzzleLighting::Relight(Engine::MeshRenderer* renderer, const std::shared_ptr<Engine::Material>& material, int slot) {
    // The additional materials are indexed from slot 1, so slot 1 is read at index 0 and slot must
    // be at least 1. A null renderer is skipped here, while Light dereferences each entry.
    if (renderer && renderer->AdditionalMaterials()[static_cast<size_t>(slot - 1)] != material)
        Light({renderer}, material, slot);
}

void PuzzleLighting::Relight(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material,
                             int slot) {
    for (auto* renderer : renderers)
        Relight(renderer, material, slot);
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
