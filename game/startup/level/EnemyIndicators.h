#pragma once

#include <memory>
#include <unordered_map>

#include "engine/di/Inject.h"
#include "engine/scene/Handle.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Startup {

/// Enemies' off-screen indicators on the HUD's indicator service. Handles stand for indicators so
/// that an enemy never holds a pointer into the HUD's pool. Level object scope; main thread only.
class EnemyIndicators final : public Gameplay::Combat::IEnemyIndicators {
public:
    using Inject = Engine::Inject<Gameplay::Indicators::OffscreenIndicatorsService>;
    explicit EnemyIndicators(std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> indicators);

    /// None, with an error naming the id, when the level's indicator pool has no such kind: a
    /// mis-authored enemy goes without its indicator rather than breaking its init.
    Handle AddEnemy(const Core::ScriptableId& id, Engine::Transform* target) override;
    void SetIcon(Handle indicator, const std::string& sprite) override;
    /// Unknown handles (or indicators the scene already destroyed) are ignored.
    void Remove(Handle indicator) override;

    std::size_t Count() const { return _held.size(); }

private:
    Gameplay::Indicators::OffscreenIndicator* Find(Handle indicator) const;

    std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> _indicators;
    std::unordered_map<Handle, Engine::Handle<Gameplay::Indicators::OffscreenIndicator>> _held;
    Handle _next = None;
};

} // namespace Tarnvale::Startup
