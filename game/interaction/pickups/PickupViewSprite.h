#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::World {
class GameplayPoolsService;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::Gameplay::Ui {
class PickupPopupView;
}

namespace Tarnvale::Gameplay::Pickup {

class IPickupItems;
class PickupFlow;

/// The popup variant of a pickup's view: a world popup with the first row's icon (the consumable's,
/// else the weapon's or the equipment's first level) over a pooled idle effect. Only in an
/// expedition, and only with an indicator id, it keeps an off-screen indicator while not collected
/// (none when the first row is no consumable).
class PickupViewSprite : public World::WorldObjectComponentBase {
public:
    PickupViewSprite() = default;
    PickupViewSprite(const PickupViewSprite& other)
        : WorldObjectComponentBase(other), _skinRoot(other._skinRoot), _offscreenIndicatorId(other._offscreenIndicatorId),
          _pickupPopupView(other._pickupPopupView), _vfxPickupIdleId(other._vfxPickupIdleId) {}
    ~PickupViewSprite() override;

    void SetVisibleOffscreenIndicator(bool isVisible);
    Indicators::OffscreenIndicator* OffscreenIndicator() const { return _offscreenIndicator; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupViewSprite>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    void UpdateOffscreenIndicator(bool isEnabled);
    std::string FirstRowSprite() const;

    Engine::Transform* _skinRoot = nullptr;
    std::string _offscreenIndicatorId;
    Ui::PickupPopupView* _pickupPopupView = nullptr;
    Vfx::VfxId _vfxPickupIdleId;

    PickupFlow* _flow = nullptr;
    std::shared_ptr<World::GameplayPoolsService> _pools;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<IPickupItems> _items;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::GameObject* _vfxView = nullptr;
};

} // namespace Tarnvale::Gameplay::Pickup
