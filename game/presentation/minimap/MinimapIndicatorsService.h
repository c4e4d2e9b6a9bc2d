#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/ids/Guid.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/IdTemplatePools.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Core {
class ScriptableIdAsset;
}
namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
}
namespace Tarnvale::Gameplay::Minimap {

class IMinimapCameraSource;
class MinimapIndicator;

/// The level's marker templates by id.
class MinimapIndicatorsPool final : public Pools::IdTemplatePools {
public:
    MinimapIndicatorsPool() = default;
    MinimapIndicatorsPool(const MinimapIndicatorsPool& other) = default;

    static const Engine::FieldList<MinimapIndicatorsPool>& Fields();

protected:
    std::string PoolTypeName() const override { return "MinimapIndicatorsPool"; }
};

/// The markers' pool and the consumable whose first unit shows the HUD's map button.
struct MinimapIndicatorsServiceArgs {
    MinimapIndicatorsPool* _pool = nullptr;
    std::shared_ptr<Consumables::ConsumablePersistenceId> _consumableId;

    MinimapIndicatorsPool* Pool() const { return _pool; }
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const { return _consumableId; }
    static const Engine::FieldList<MinimapIndicatorsServiceArgs>& Fields();
};

/// The markers shown while the map is open, taken from the level's pool and given back to it.
/// Level object scope; main thread only.
class MinimapIndicatorsService final : public Engine::IDisposable {
public:
    MinimapIndicatorsService(MinimapIndicatorsServiceArgs args, std::shared_ptr<IMinimapCameraSource> cameras);
    ~MinimapIndicatorsService() override;

    /// A marker of the kind `id` over `target`, facing the map camera. Throws what the pool throws
    /// for an id without a binding, and InvalidOperationException for a template without a marker.
    MinimapIndicator* Add(const Core::ScriptableId& id, Engine::Transform* target);
    /// Clears the marker and gives it back to the pool under its id.
    void Remove(MinimapIndicator* indicator);
    /// Remove on every marker, the last first.
    void RemoveAll();
    /// The consumable that unlocks the map button; none shows it at once.
    std::optional<Core::Guid> GetConsumableId() const;
    std::size_t Count() const { return _indicators.size(); }
    MinimapIndicator* At(std::size_t index) const { return _indicators[index].Get(); }
    /// Gives every listed marker back to the pool, unclear.
    void Dispose() override;

private:
    MinimapIndicatorsServiceArgs _args;
    std::shared_ptr<IMinimapCameraSource> _cameras;
    Engine::Handle<Engine::Component> _poolLife;
    std::vector<Engine::Handle<MinimapIndicator>> _indicators;
};

/// Level object scope: binds `MinimapIndicatorsService` (also as IDisposable), one instance.
class MinimapIndicatorsInstaller : public Engine::ComponentInstaller {
public:
    MinimapIndicatorsInstaller() = default;
    MinimapIndicatorsInstaller(const MinimapIndicatorsInstaller&) = default;

    /// Throws InvalidOperationException naming this object when the pool is missing.
    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<MinimapIndicatorsInstaller>& Fields();

private:
    MinimapIndicatorsServiceArgs _args;
};

} // namespace Tarnvale::Gameplay::Minimap
