#include "game/interaction/visuals/WorldObjectComponentVisual.h"

#include <glm/vec4.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Interaction {

namespace {

/// Reaches a renderer's emission only while the renderer exists.
struct EmissionAccess {
    Engine::Handle<Engine::Component> renderer;

    Engine::MeshRenderer* Get() const { return static_cast<Engine::MeshRenderer*>(renderer.Get()); }
    glm::vec4 Read() const {
        const Engine::MeshRenderer* r = Get();
        return r ? r->Emission().ToVec4() : glm::vec4(0.0f);
    }
    void Write(const glm::vec4& value) const {
        if (Engine::MeshRenderer* r = Get())
            r->SetEmission(Engine::Color(value.r, value.g, value.b, value.a));
    }
};

} // namespace

bool WorldObjectComponentVisual::ChangeColorState(float inDuration, float outDuration, Engine::Ease ease,
                                                  Engine::CancellationToken ct) {
    const std::span<Engine::MeshRenderer* const> renderers = GetSkinRenderers();
    if (renderers.empty())
        return false;
    if (!_materialToInitialColor)
        _materialToInitialColor = std::make_unique<std::unordered_map<const Engine::MeshRenderer*, Engine::Color>>();

    for (Engine::MeshRenderer* renderer : renderers) {
        if (!renderer || renderer->IsDestroyed())
            continue;
        Engine::GameObject* object = renderer->GetGameObject();
        Engine::Tweens::Kill(object);

        const Engine::Color initial = _materialToInitialColor->try_emplace(renderer, renderer->Emission()).first->second;
        const EmissionAccess access{renderer->GetHandle()};
        auto read = [access] { return access.Read(); };
        auto write = [access](const glm::vec4& value) { access.Write(value); };

        Engine::Sequence flash = Engine::Tweens::NewSequence();
        flash.Append(Engine::Tweens::To(read, write, Engine::Color::White().ToVec4(), inDuration));
        flash.Append(Engine::Tweens::To(read, write, initial.ToVec4(), outDuration));
        // Linked, not targeted: a second flash leaves this one running.
        flash.SetEase(ease);
        flash.SetLink(object);
        flash.OnKill([access, initial] { access.Write(initial.ToVec4()); });
        flash.WithCancellation(ct);
    }
    return true;
}

} // namespace Tarnvale::Gameplay::Interaction
