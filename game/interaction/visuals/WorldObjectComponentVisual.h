#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// Makes an object's skin flash: each skin renderer's own emission goes to white and back. The
/// base of the attack-target view and of the building views.
///
/// The emission each renderer had before its first flash is remembered until OnClear, so a flash
/// that starts while another runs still returns to the true colour. Both flashes then drive the
/// emission; each ends on, or is reset to, the remembered colour.
class WorldObjectComponentVisual : public World::WorldObjectComponentBase {
public:
    /// Starts a flash without awaiting it: white over `inDuration`, back over `outDuration`, with
    /// `ease` over the whole flash. Tweens whose id or target is a renderer's object are killed
    /// first; the flash dies with the renderer's object and with `ct`, and a flash that dies
    /// early puts the remembered colour back at once. False when there are no skin renderers.
    bool ChangeColorState(float inDuration, float outDuration, Engine::Ease ease, Engine::CancellationToken ct);
    /// As above with no token: each flash started is appended to `started`, for the caller to kill
    /// (a kill puts the remembered colour back as a cancellation does), and nothing is registered.
    bool ChangeColorState(float inDuration, float outDuration, Engine::Ease ease, std::vector<Engine::Tween>& started);

protected:
    WorldObjectComponentVisual() = default;
    /// A copy remembers no colours.
    WorldObjectComponentVisual(const WorldObjectComponentVisual& other) : WorldObjectComponentBase(other) {}

    void OnClear() override { _materialToInitialColor.clear(); }
    /// Takes ahead of the first flash what it would take then (room to remember each skin
    /// renderer's colour, the renderers' and their objects' handles), so hits allocate nothing.
    void PrepareColorState();

    /// The renderers of the object's skin; may be empty.
    virtual std::span<Engine::MeshRenderer* const> GetSkinRenderers() = 0;

private:
    bool ChangeColorState(float inDuration, float outDuration, Engine::Ease ease, const Engine::CancellationToken* ct,
                          std::vector<Engine::Tween>* started);

    /// The colour each renderer had before its first flash; a few renderers per object.
    std::vector<std::pair<const Engine::MeshRenderer*, Engine::Color>> _materialToInitialColor;
};

} // namespace Tarnvale::Gameplay::Interaction
