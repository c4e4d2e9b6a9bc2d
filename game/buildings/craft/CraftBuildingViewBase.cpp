/*
 * Does the work that is the same for both craft building views and leaves the popup itself to the
 * derived class. ShowPopup and HidePopup ask Flow() for the state and then choose between the
 * derived CreatePopup, UpdatePopup and DestroyPopup. The indicator is one slot: filled by
 * AddIndicator, emptied by RemoveIndicator, and usable only after a derived class has set
 * _indicators.
 */
#include "game/buildings/craft/CraftBuildingViewBase.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/craft/CraftBuildingAnimations.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/toasts/ToastsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
constexpr float kCraftToastHeight = 5.0f;
}

// A new authored field needs an entry here and a copy in the constructor below; a pointer also
// needs a MapAs line in OnCopied.
const Engine::FieldList<CraftBuildingViewBase>& CraftBuildingViewBase::Fields() {
    using V = CraftBuildingViewBase;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("CraftBuildingViewBase")
                                                   .Field("_animations", &V::_animations)
                                                   .Field("_skinRenderer", &V::_skinRenderer);
    return fields;
}

// Leaves _indicators and _offscreenIndicator null, so a copy never removes the indicator that the
// source put up.
CraftBuildingViewBase::CraftBuildingViewBase(const CraftBuildingViewBase& other)
    : Interaction::WorldObjectComponentVisual(other), _animations(other._animations), _skinRenderer(other._skinRenderer) {}

void CraftBuildingViewBase::OnCopied(const Engine::CopyMap& map) {
    Interaction::WorldObjectComponentVisual::OnCopied(map);
    // Until here both pointers still name the source's objects, as the constructor copied them
    // unchanged.
    _animations = map.MapAs(_animations);
    _skinRenderer = map.MapAs(_skinRenderer);
}

void CraftBuildingViewBase::OnClear() {
    // The indicator was handed to a service outside this view, so it has to be taken back while
    // _indicators is still at hand.
    RemoveIndicator();
    Interaction::WorldObjectComponentVisual::OnClear();
}

std::span<Engine::MeshRenderer* const> CraftBuildingViewBase::GetSkinRenderers() {
    if (!_skinRenderer)
        return {};
    // The span points at the member itself, not at a temporary, so it holds only as long as this
    // view lives.
    return {&_skinRenderer, 1};
}

void CraftBuildingViewBase::PlayIdle() {
    if (_animations)
        _animations->PlayIdle();
}

void CraftBuildingViewBase::PlayWork() {
    if (_animations)
        _animations->PlayWork();
}

void CraftBuildingViewBase::AddIndicator(const std::string& kindGuid, const std::string& sprite) {
    // A filled slot makes a second call do nothing, even with another kind or sprite;
    // RemoveIndicator has to come first.
    if (!_indicators || kindGuid.empty() || _offscreenIndicator)
        return;
    Core::ScriptableId kind;
    kind.SetStringValue(kindGuid);
    kind.OnAfterDeserialize();
    _offscreenIndicator = _indicators->Add(kind, GetGameObject()->GetTransform());
    // An empty sprite leaves the icon as the service made it.
    if (_offscreenIndicator && !sprite.empty())
        _offscreenIndicator->SetIcon(sprite);
}

void CraftBuildingViewBase::RemoveIndicator() {
    if (_offscreenIndicator && _indicators)
        _indicators->Remove(_offscreenIndicator);
    // Cleared even without a service, so a repeated call is harmless and AddIndicator can fill the
    // slot again.
    _offscreenIndicator = nullptr;
}

void CraftBuildingViewBase::ShowProductToast(CraftBuildingFlow& flow, int amount) {
    auto toasts = flow.TryResolve<Toasts::ToastsService>();
    const auto* data = flow.Resolve<Consumables::ConsumablesService>()->Data().GetData(flow.Config().CraftResult.Name);
    // Without a toast service, or with a product the consumables data does not know, no toast
    // appears and nothing fails.
    if (!toasts || !data || !data->Id())
        return;
    Toasts::ConsumableToastArgs args;
    args.PersistenceId = data->Id()->GetGuid();
    args.Amount = amount;
    // Added to the world position: a view at (2, 0, 3) puts the toast at (2, 5, 3).
    args.WorldPoint = GetGameObject()->GetTransform()->Position() + glm::vec3(0.0f, kCraftToastHeight, 0.0f);
    toasts->ShowConsumableToast(args);
}

void CraftBuildingViewBase::ShowPopup(bool skipAgent) {
    CraftBuildingFlow* flow = Flow();
    if (!flow)
        return;
    // HidePopup leaves the popup open in Done, so a player who comes back may find it still there;
    // it is refreshed, not opened twice.
    if (IsPopupShown()) {
        UpdatePopup(flow->GetState(), skipAgent);
        return;
    }
    CreatePopup(PopupPoint(), skipAgent);
}

void CraftBuildingViewBase::HidePopup() {
    CraftBuildingFlow* flow = Flow();
    if (!flow)
        return;
    if (flow->GetState() == CraftBuildingStates::Done)
        UpdatePopup(CraftBuildingStates::Done, false);
    else
        DestroyPopup();
}

} // namespace Tarnvale::Gameplay::Buildings
