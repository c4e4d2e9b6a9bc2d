/*
 * Flashes the emission of each skin renderer to white and back through one tween sequence per
 * renderer. The two public overloads differ only in who can end the flash early, a token or the
 * caller's list of tweens, and both lead to the private one. The remembered colours are shared by
 * all flashes and are what each of them returns to.
 */
#include "game/interaction/visuals/WorldObjectComponentVisual.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Interaction {

namespace {

/// Reaches a renderer's emission only while the renderer exists.
struct EmissionAccess {
    // Tweens can outlive the renderer, so they hold a handle and look it up on every read and
    // write.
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

void WorldObjectComponentVisual::PrepareColorState() {
    const std::span<Engine::MeshRenderer* const> renderers = GetSkinRenderers();
    _materialToInitialColor.reserve(renderers.size());
    for (Engine::MeshRenderer* renderer : renderers)
        if (renderer && !renderer->IsDestroyed()) {
            // The results are dropped on purpose: the calls are made for the handles they create,
            // which the first flash then finds ready.
            renderer->GetHandle();
            renderer->GetGameObject()->GetHandle();
        }
}

bool WorldObjectComponentVisual::ChangeColorState(float inDuration, float outDuration, Engine::Ease ease,
                                                  Engine::CancellationToken ct) {
    return ChangeColorState(inDuration, outDuration, ease, &ct, nullptr);
}

bool WorldObjectComponentVisual::ChangeColorState(float inDuration, float outDuration, Engine::Ease ease,
                                                  std::vector<Engine::Tween>& started) {
    return ChangeColorState(inDuration, outDuration, ease, nullptr, &started);
}

bool WorldObjectComponentVisual::ChangeColorState(float inDuration, float outDuration, Engine::Ease ease,
                                                  const Engine::CancellationToken* ct, std::vector<Engine::Tween>* started) {
    const std::span<Engine::MeshRenderer* const> renderers = GetSkinRenderers();
    // Only an empty list gives false; null or destroyed entries are skipped below and the result
    // is still true.
    if (renderers.empty())
        return false;

    for (Engine::MeshRenderer* renderer : renderers) {
        if (!renderer || renderer->IsDestroyed())
            continue;
        Engine::GameObject* object = renderer->GetGameObject();
        Engine::Tweens::Kill(object);

        auto remembered = std::find_if(_materialToInitialColor.begin(), _materialToInitialColor.end(),
                                       [renderer](const auto& entry) { return entry.first == renderer; });
        // The emission is read only when no entry exists. If a second flash starts while the first
        // is halfway to white, the entry still holds the colour from before the first.
        if (remembered == _materialToInitialColor.end())
            remembered = _materialToInitialColor.insert(remembered, {renderer, renderer->Emission()});
        // Taken by value, because the tween callbacks outlive this reference: a later insert may
        // move the entries, and OnClear drops them.
        const Engine::Color initial = remembered->second;
        const EmissionAccess access{renderer->GetHandle()};
        auto read = [access] { return access.Read(); };
        auto write = [access](const glm::vec4& value) { access.Write(value); };

        Engine::Sequence flash = Engine::Tweens::NewSequence();
        flash.Append(Engine::Tweens::To(read, write, Engine::Color::White().ToVec4(), inDuration));
        flash.Append(Engine::Tweens::To(read, write, initial.ToVec4(), outDuration));
        // Linked, not targeted: a second flash leaves this one running.
        flash.SetEase(ease);
        flash.SetLink(object);
        // A flash killed halfway would otherwise leave the renderer stuck at a partly white
        // emission.
        flash.OnKill([access, initial] { access.Write(initial.ToVec4()); });
        if (ct)
            flash.WithCancellation(*ct);
        if (started)
            started->push_back(flash);
    }
    return true;
}

} // namespace Tarnvale::Gameplay::Interaction
