/*
 * Shows a pickup as a world popup with the icon of its first reward, together with a pooled idle
 * effect. Init prepares the popup and, in an expedition, subscribes the off-screen indicator to
 * the collected flag. Run shows the popup and effect first and looks up the icon last, so a pickup
 * with a bad reward still appears, only without its icon set. Clear hides the popup, returns the
 * effect and ends the subscription before it removes the indicator.
 */
#include "game/interaction/pickups/PickupViewSprite.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/core/ids/ScriptableId.h"
#include "game/interaction/pickups/IPickupFeedback.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupIndicator.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/ui/PickupPopupView.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Pickup {

PickupViewSprite::~PickupViewSprite() = default;

// Both pointers were copied from the source object and are replaced through the map; otherwise the
// copy would drive the source's popup and root.
void PickupViewSprite::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _skinRoot = map.MapAs(_skinRoot);
    _pickupPopupView = map.MapAs(_pickupPopupView);
}

const Engine::FieldList<PickupViewSprite>& PickupViewSprite::Fields() {
    using V = PickupViewSprite;
    // Holds the four authored members, the same set the copy constructor takes over; services,
    // popped effect and indicator are set up again by each view's own init and run.
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("PickupViewSprite")
                                                   .Field("_skinRoot", &V::_skinRoot)
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId)
                                                   .Field("_pickupPopupView", &V::_pickupPopupView)
                                                   .Field("_vfxPickupIdleId", &V::_vfxPickupIdleId);
    return fields;
}

void PickupViewSprite::OnInit() {
    _flow = GetFlow<PickupFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("PickupViewSprite '" + GetGameObject()->Name() + "' sits on no PickupFlow.");
    _pools = _flow->Resolve<World::GameplayPoolsService>();
    _offscreenIndicatorsService = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _consumablesService = _flow->TryResolve<Consumables::ConsumablesService>();
    _items = _flow->TryResolve<IPickupItems>();
    auto expeditions = _flow->TryResolve<Hud::IHudExpeditions>();
    auto billboards = _flow->TryResolve<Ui::BillboardPresenterFactory>();
    // The popup gets its pools and billboard factory here, before OnRun calls Show on it.
    if (_pickupPopupView)
        _pickupPopupView->Init(_pools.get(), billboards.get());
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // Each condition is needed: without an id, an expedition or a persistence component nothing is
    // subscribed, and _offscreenIndicator stays null for the whole run.
    if (!_offscreenIndicatorId.empty() && expeditions && expeditions->IsExpedition() && _flow->IsDeactivatePersistence())
        _disposable->Add(_flow->IsDeactivatePersistence()->ValueProperty().Subscribe(
            [this](const bool& collected) { UpdateOffscreenIndicator(!collected); }));
}

void PickupViewSprite::OnRun() {
    Ui::PickupPopup* popup = _pickupPopupView ? _pickupPopupView->Show() : nullptr;
    if (!_vfxPickupIdleId.IsEmpty()) {
        _vfxView = _pools->Get<Vfx::VfxPool>().Get(_vfxPickupIdleId).Pop(true);
        // Without a root the effect is still kept in _vfxView, unparented, so that OnClear can
        // return it.
        if (_vfxView && _skinRoot) {
            _vfxView->GetTransform()->SetParent(_skinRoot, false);
            _vfxView->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            _vfxView->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    // FirstRowSprite reads the front row unchecked, so an empty reward list has to stop here.
    if (_flow->Config().Rewards.empty()) {
        Engine::Log::Error("[PickupViewSprite] No rewards configured for pickup: " + _flow->ObjectName());
        return;
    }
    const std::string sprite = FirstRowSprite();
    if (sprite.empty()) {
        Engine::Log::Error("[PickupViewSprite] No data found for reward: " + _flow->Config().Rewards.front().Name);
        return;
    }
    if (popup && popup->Image())
        popup->Image()->SetSpriteName(sprite);
}

// Tries the consumables, then the weapons, then the equipment. A consumable that is found settles
// the search even if its sprite name is empty. For a name known only as equipment, GetData gives
// null, WeaponSprite gives an empty string, and EquipmentSprite's answer is returned. Requires at
// least one reward row.
std::string PickupViewSprite::FirstRowSprite() const {
    const std::string& name = _flow->Config().Rewards.front().Name;
    if (const auto* data = _consumablesService ? _consumablesService->Data().GetData(name) : nullptr)
        return data->Sprite();
    if (!_items)
        return {};
    std::string sprite = _items->WeaponSprite(name);
    return sprite.empty() ? _items->EquipmentSprite(name) : sprite;
}

void PickupViewSprite::SetVisibleOffscreenIndicator(bool isVisible) {
    if (!_offscreenIndicatorId.empty() && _offscreenIndicator)
        _offscreenIndicator->SetVisible(isVisible);
}

// The helper is handed _offscreenIndicator to update; in this class only OnClear assigns it
// directly.
void PickupViewSprite::UpdateOffscreenIndicator(bool isEnabled) {
    UpdatePickupIndicator(isEnabled, _offscreenIndicatorId, _offscreenIndicatorsService.get(), _consumablesService.get(),
                          _flow->Config(), GetTransform(), _offscreenIndicator);
}

void PickupViewSprite::OnClear() {
    // The hide is not awaited, so the rest of the clean-up doesn't wait for it to finish.
    if (_pickupPopupView)
        _pickupPopupView->HideAsync(true).Forget();
    // Null when no effect id is authored or the pool gave nothing. The effect goes back to the
    // pool of the id it came from.
    if (_vfxView) {
        _pools->Get<Vfx::VfxPool>().Get(_vfxPickupIdleId).Push(_vfxView);
        _vfxView->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        _vfxView = nullptr;
    }
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    if (_offscreenIndicator && _offscreenIndicatorsService)
        _offscreenIndicatorsService->Remove(_offscreenIndicator);
    _offscreenIndicator = nullptr;
}

} // namespace Tarnvale::Gameplay::Pickup
