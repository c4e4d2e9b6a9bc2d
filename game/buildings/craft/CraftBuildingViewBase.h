#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/persistence/catalogue/BuildingStates.h"

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Gameplay::Buildings {

using Persistence::CraftBuildingStates;

class CraftBuildingAnimations;
class CraftBuildingFlow;
class CraftBuildingInteractable;

/// The base of the craft and gas views: the animations the flow plays, the skin, and the popup
/// operations each view fills in. Also keeps the Done indicator both views show.
class CraftBuildingViewBase : public Interaction::WorldObjectComponentVisual {
public:
    virtual bool IsPopupShown() const = 0;
    virtual void CreatePopup(Engine::Transform* popupPoint, bool skipAgent) = 0;
    virtual void DestroyPopup() = 0;
    virtual void UpdatePopup(CraftBuildingStates state, bool skipAgent) = 0;
    virtual CraftBuildingFlow* Flow() const = 0;

    /// Refreshes a shown popup, or opens one over the zone (over the view without one).
    virtual void ShowPopup(bool skipAgent);
    /// In Done the popup stays, refreshed (the craft view's without its collect button); otherwise
    /// it closes.
    virtual void HidePopup();

    /// Switch the animation when there is one; nothing otherwise.
    void PlayIdle();
    void PlayWork();

    Engine::MeshRenderer* SkinRenderer() const { return _skinRenderer; }
    /// The indicator shown while Done (null otherwise).
    Indicators::OffscreenIndicator* Indicator() const { return _offscreenIndicator; }

    static const Engine::FieldList<CraftBuildingViewBase>& Fields();

protected:
    CraftBuildingViewBase() = default;
    CraftBuildingViewBase(const CraftBuildingViewBase& other);

    void OnCopied(const Engine::CopyMap& map) override;
    void OnClear() override;
    /// Where the popup opens.
    virtual Engine::Transform* PopupPoint() const = 0;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override;

    /// Adds the indicator of kind `kindGuid` (GUID text; empty: none) over this view with the
    /// product's sprite, once.
    void AddIndicator(const std::string& kindGuid, const std::string& sprite);
    void RemoveIndicator();
    /// A toast of the flow's product with `amount` five units above this view.
    void ShowProductToast(CraftBuildingFlow& flow, int amount);

    std::shared_ptr<Indicators::OffscreenIndicatorsService> _indicators;

private:
    CraftBuildingAnimations* _animations = nullptr;
    Engine::MeshRenderer* _skinRenderer = nullptr;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
