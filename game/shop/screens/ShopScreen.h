#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/shop/liveops/InAppOfferRootView.h"

namespace Engine {
class RectTransform;
class ScrollRect;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
}

namespace Tarnvale::Shop::Screens {

class ShopHardCurrencyPanelView;

/// The "shop" screen: the currency counters over one vertical scroll view whose content holds the
/// panels. Counters are handed out from the last in child order backwards. Main thread.
class ShopScreen : public Gameplay::Ui::ScreenBase {
public:
    ShopScreen() = default;
    /// The authored fields only.
    ShopScreen(const ShopScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::Shop; }

    /// Localizes the static captions.
    void Init();
    /// The next free counter (the first call collects and hides them all); null when none is left.
    Gameplay::Ui::ConsumablesAmountPanel* AddConsumablePanel();
    /// Shows every collected counter again and forgets them; nothing when none were collected.
    void ClearConsumablePanels();
    /// The first collected counter of that consumable, or null.
    Gameplay::Ui::ConsumablesAmountPanel* GetConsumablePanel(const Core::ScriptableId& id) const;
    /// The first collected counter, or null.
    Gameplay::Ui::ConsumablesAmountPanel* GetConsumablePanel() const;
    /// Null: the content goes to (0, 0). Otherwise scrolls so that `target` shows.
    void MoveScrollToTarget(Engine::RectTransform* target);

    /// The content's vertical anchored position that shows a target: its top edge at the view's
    /// top, never past the content's end.
    static float ScrollOffset(float contentY, float targetY, float targetHeight, float contentHeight, float viewHeight);

    Engine::ScrollRect* ScrollRect() const { return _scrollRect; }
    ShopHardCurrencyPanelView* HardCurrencyPanel() const { return _hardCurrencyPanel; }
    /// The live-ops offer roots, one per offer type; the presenter registers the valid ones.
    std::vector<Liveops::InAppOfferRootView>& InAppOfferRoots() { return _inAppOfferRoots; }

    static const Engine::FieldList<ShopScreen>& Fields();

private:
    Engine::Transform* _consumablePanelsRoot = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    ShopHardCurrencyPanelView* _hardCurrencyPanel = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedLabels;
    std::vector<Liveops::InAppOfferRootView> _inAppOfferRoots;

    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _consumablePanels;
    bool _collected = false;
};

} // namespace Tarnvale::Shop::Screens
