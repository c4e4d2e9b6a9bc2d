#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Core {
class ScriptableId;
}

namespace Tarnvale::Gameplay::Hud {
class IHudExpeditions;
class IHudWorld;
} // namespace Tarnvale::Gameplay::Hud

namespace Tarnvale::Gameplay::Indicators {

class OffscreenIndicator;
class OffscreenIndicatorsPool;

/// Where the indicators live: the screen-space canvas they stand on and their keyed pool.
struct OffscreenIndicatorsServiceArgs {
    Engine::Transform* Canvas = nullptr;
    OffscreenIndicatorsPool* Pool = nullptr;
};

/// Keeps the level's off-screen indicators on the screen edge towards their targets, updated
/// every frame from the first player's position. Level object scope; main thread only. Full-screen
/// screens hide them all while open (SetIndicatorsVisible).
class OffscreenIndicatorsService : public Engine::IDisposable {
public:
    /// `world` and `expeditions` outlive the service. Throws ArgumentNullException without a
    /// canvas or a pool.
    OffscreenIndicatorsService(OffscreenIndicatorsServiceArgs args, const Hud::IHudWorld& world,
                               const Hud::IHudExpeditions& expeditions);
    ~OffscreenIndicatorsService() override;

    /// Starts the per-frame loop (not awaited): it waits for a player, then updates every
    /// indicator each frame with the expedition's enemy indicator limit.
    void Run();
    /// An indicator of the kind `id` for `target`, under the canvas, visible whatever flag a
    /// pooled one kept from its last target. Throws
    /// KeyNotFoundException when the pool has no template for `id`.
    OffscreenIndicator* Add(const Core::ScriptableId& id, Engine::Transform* target);
    /// As Add; inside an expedition it shows only within the limit's distance of the player.
    OffscreenIndicator* AddEnemy(const Core::ScriptableId& id, Engine::Transform* target);
    /// Clears the indicator and returns it to the pool under its id.
    void Remove(OffscreenIndicator* indicator);
    /// Sets the visibility flag of every current indicator (not of those added later).
    void SetIndicatorsVisible(bool isVisible);
    bool IndicatorsVisible() const { return _isVisible; }
    /// The current indicators, in the order they were added.
    std::size_t Count() const { return _indicators.size(); }
    OffscreenIndicator* At(std::size_t index) const { return _indicators[index].Get(); }
    /// Ends the loop and returns every indicator to the pool, without clearing them.
    void Dispose() override;

private:
    static constexpr size_t kInitialCapacity = 64;

    OffscreenIndicator* AddIndicator(const Core::ScriptableId& id, Engine::Transform* target, bool isExpeditionEnemy);
    Engine::Task<> RunAsync(Engine::CancellationToken ct);

    OffscreenIndicatorsServiceArgs _args;
    Engine::Handle<Engine::Component> _poolLife;
    const Hud::IHudWorld& _world;
    const Hud::IHudExpeditions& _expeditions;
    // Handles: the scene may destroy an indicator before the level scope ends.
    std::vector<Engine::Handle<OffscreenIndicator>> _indicators;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
    bool _isVisible = true;
    bool _disposed = false;
};

} // namespace Tarnvale::Gameplay::Indicators
