/*
 * Drives an effect's root particle system and recolours its whole hierarchy reversibly. Tint saves
 * each system's start colour before overwriting it, and ClearTint writes the saved colours back,
 * so the two work as a pair around one use of a pooled instance.
 */
#include "game/presentation/vfx/Vfx.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Gameplay::Vfx {

const Engine::FieldList<Vfx>& Vfx::Fields() {
    static const Engine::FieldList<Vfx> fields =
        Engine::FieldList<Vfx>("Vfx").Field("Root", &Vfx::_root).Field("Duration", &Vfx::_duration);
    return fields;
}

void Vfx::Play() {
    if (!_root)
        return;
    _root->Stop();
    _root->Play();
}

void Vfx::Stop() {
    if (_root)
        _root->Stop();
}

void Vfx::Pause() {
    if (_root)
        _root->Pause();
}

void Vfx::Tint(const Engine::Color& color) {
    std::vector<Engine::ParticleSystem*> systems;
    if (_root) {
        systems.push_back(_root);
        for (auto* system : _root->GetGameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
            systems.push_back(system);
    }
    for (auto* system : systems) {
        // Matched by pointer, so a system met twice is saved once. Tinting red and then blue still
        // keeps the authored colour, not red.
        const bool known = std::any_of(_authoredColors.begin(), _authoredColors.end(),
                                       [system](const auto& entry) { return entry.first == system; });
        if (!known)
            _authoredColors.emplace_back(system, system->StartColor());
        system->SetStartColor(color);
    }
}

void Vfx::ClearTint() {
    for (const auto& [system, color] : _authoredColors)
        system->SetStartColor(color);
    // Forgetting the entries makes the next Tint save the start colours afresh.
    _authoredColors.clear();
}

} // namespace Tarnvale::Gameplay::Vfx
