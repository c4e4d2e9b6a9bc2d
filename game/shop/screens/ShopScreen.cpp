/*
 * Hands out the shop's currency counters, forgets them again, and scrolls the content to a panel.
 * The counters are collected on first use from the active children of one root; `_collected` tells
 * whether that has happened, and from then on a counter's active flag tells whether it has been
 * handed out. ClearConsumablePanels must end each round of AddConsumablePanel calls, because it
 * makes the counters active for the next collection.
 */
#include "game/shop/screens/ShopScreen.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/shop/screens/ShopHardCurrencyPanelView.h"

namespace Tarnvale::Shop::Screens {

using Gameplay::Ui::ConsumablesAmountPanel;

ShopScreen::ShopScreen(const ShopScreen& other)
    : Gameplay::Ui::ScreenBase(other), _consumablePanelsRoot(other._consumablePanelsRoot), _scrollRect(other._scrollRect),
      _hardCurrencyPanel(other._hardCurrencyPanel), _localizedLabels(other._localizedLabels),
      _inAppOfferRoots(other._inAppOfferRoots) {}

const Engine::FieldList<ShopScreen>& ShopScreen::Fields() {
    using S = ShopScreen;
    // Lists the same five members that the copy constructor takes over; a new authored field
    // belongs in both, the collected counters in neither.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_consumablePanelsRoot", &S::_consumablePanelsRoot)
                                                   .Field("_scrollRect", &S::_scrollRect)
                                                   .Field("_hardCurrencyPanel", &S::_hardCurrencyPanel)
                                                   .Field("_localizedLabels", &S::_localizedLabels)
                                                   .Field("_inAppOfferRoots", &S::_inAppOfferRoots);
    return fields;
}

void ShopScreen::Init() {
    for (auto& label : _localizedLabels)
        label.SetLocalizedText();
}

ConsumablesAmountPanel* ShopScreen::AddConsumablePanel() {
    if (!_collected) {
        _consumablePanels.clear();
        if (_consumablePanelsRoot)
            for (int i = 0; i < _consumablePanelsRoot->ChildCount(); ++i) {
                Engine::GameObject* child = _consumablePanelsRoot->GetChild(i)->GetGameObject();
                // Children that are inactive at this point are not collected, so they are not
                // handed out.
                if (!child->ActiveSelf())
                    continue;
                if (auto* panel = child->GetComponent<ConsumablesAmountPanel>())
                    _consumablePanels.push_back(panel);
            }
        for (auto* panel : _consumablePanels)
            panel->GetGameObject()->SetActive(false);
        _collected = true;
    }
    // Children A, B, C come out as C, B, A, and a fourth call gets null.
    for (auto it = _consumablePanels.rbegin(); it != _consumablePanels.rend(); ++it)
        if (!(*it)->GetGameObject()->ActiveSelf()) {
            (*it)->GetGameObject()->SetActive(true);
            return *it;
        }
    return nullptr;
}

void ShopScreen::ClearConsumablePanels() {
    if (!_collected)
        return;
    for (auto* panel : _consumablePanels)
        panel->GetGameObject()->SetActive(true);
    _consumablePanels.clear();
    _collected = false;
}

ConsumablesAmountPanel* ShopScreen::GetConsumablePanel(const Core::ScriptableId& id) const {
    for (auto* panel : _consumablePanels)
        if (panel->GetId().Equals(id))
            return panel;
    return nullptr;
}

ConsumablesAmountPanel* ShopScreen::GetConsumablePanel() const { return _consumablePanels.empty() ? nullptr : _consumablePanels.front(); }

float ShopScreen::ScrollOffset(float contentY, float targetY, float targetHeight, float contentHeight, float viewHeight) {
    // Half the height lifts the target's y to its top edge, which holds for a pivot at mid-height.
    // With content at 400, a target at -300 and height 200, the top is -200 and the offset 600.
    // Content 2000 high in a view 800 high allows up to 1200, so 600 stands; content 1000 high
    // caps it at 200.
    const float offset = contentY - (targetY + targetHeight * 0.5f);
    return std::min(contentHeight - viewHeight, offset);
}

void ShopScreen::MoveScrollToTarget(Engine::RectTransform* target) {
    if (!_scrollRect || !_scrollRect->Content())
        return;
    Engine::RectTransform* content = _scrollRect->Content();
    if (!target) {
        content->SetAnchoredPosition(glm::vec2(0.0f));
        return;
    }
    _scrollRect->SetVerticalNormalizedPosition(0.0f);
    auto* view = dynamic_cast<Engine::RectTransform*>(_scrollRect->GetGameObject()->GetTransform());
    if (!view)
        return;
    // Both points go into the view's local space, so the scale of its parents drops out. The
    // scroll position cancels out in the difference, as a target inside the content moves with it.
    const float contentY = view->InverseTransformPoint(content->Position()).y;
    const float targetY = view->InverseTransformPoint(target->Position()).y;
    content->SetAnchoredPosition(glm::vec2(
        0.0f, ScrollOffset(contentY, targetY, target->GetRect().height, content->GetRect().height, view->GetRect().height)));
}

} // namespace Tarnvale::Shop::Screens
