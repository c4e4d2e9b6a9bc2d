/*
 * Lists the price of an unlock, one child row for each price entry, and offers the complete button
 * once all is paid. Show takes the flow, fills the rows, subscribes the unpaid ones and calls
 * FitRows to shrink the popup's frame around them. Clicks on the rows leave through one subject
 * that carries the row's index. Hide undoes this: it restores the frame, which other panels share,
 * and drops the subscriptions. Rows and prices are matched by index throughout, so the order of
 * the child rows matters.
 */
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockConsumablesPopupPanel>& UnlockConsumablesPopupPanel::Fields() {
    using P = UnlockConsumablesPopupPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UnlockConsumablesPopupPanel")
                                                   .Field("_consumablePanelsRoot", &P::_consumablePanelsRoot)
                                                   .Field("_completeUseButtonContainer", &P::_completeUseButtonContainer)
                                                   .Field("_completeUseButton", &P::_completeUseButton);
    return fields;
}

// The found rows, the flow and the authored sizes are not carried over, so a copy collects its own
// on first use.
UnlockConsumablesPopupPanel::UnlockConsumablesPopupPanel(const UnlockConsumablesPopupPanel& other)
    : Engine::Component(other), _consumablePanelsRoot(other._consumablePanelsRoot),
      _completeUseButtonContainer(other._completeUseButtonContainer), _completeUseButton(other._completeUseButton) {}

void UnlockConsumablesPopupPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _consumablePanelsRoot = map.MapAs(_consumablePanelsRoot);
    _completeUseButtonContainer = map.MapAs(_completeUseButtonContainer);
    _completeUseButton = map.MapAs(_completeUseButton);
}

const std::vector<UnlockConsumablesAmountPanel*>& UnlockConsumablesPopupPanel::GetConsumablePanels() {
    // Searched once and then kept, so rows added under the root later are not seen. Without a root
    // nothing is marked as found and the list stays empty.
    if (!_panelsFound && _consumablePanelsRoot) {
        _consumablePanelsRoot->GetGameObject()->GetComponentsInChildren(_consumablePanels, false);
        _panelsFound = true;
    }
    return _consumablePanels;
}

// Returns the row that shows the given consumable, not a root. It relies on the flow kept by Show,
// so it gives null before the first Show, and also when no price entry has this id.
UnlockConsumablesAmountPanel* UnlockConsumablesPopupPanel::GetConsumablePanelsRoot(
    const Consumables::ConsumablePersistenceId& id) {
    if (!_flow)
        return nullptr;
    auto& consumables = *_flow->Resolve<Consumables::ConsumablesService>();
    const auto& price = _flow->Config().UnlockPrice;
    const auto& panels = GetConsumablePanels();
    // Stops at the shorter list, since a price entry without a row has nothing to return.
    for (size_t i = 0; i < price.size() && i < panels.size(); ++i) {
        const auto* data = consumables.Data().GetData(price[i].Name);
        if (data && *data->Id() == id)
            return panels[i];
    }
    return nullptr;
}

void UnlockConsumablesPopupPanel::Show(UnlockBuildingFlow& flow) {
    // Must come before the rows are filled: a second Show would otherwise leave the old
    // subscriptions alive and report each click twice.
    _disposable.Clear();
    _flow = &flow;
    GetGameObject()->SetActive(true);
    auto& consumables = *flow.Resolve<Consumables::ConsumablesService>();
    const auto& price = flow.Config().UnlockPrice;
    const auto& panels = GetConsumablePanels();
    // Stays true for an empty price, so a free unlock gets the complete button at once.
    bool allPaid = true;
    for (size_t i = 0; i < panels.size(); ++i) {
        UnlockConsumablesAmountPanel* panel = panels[i];
        const bool shown = i < price.size();
        panel->GetGameObject()->SetActive(shown);
        if (!shown)
            continue;
        const auto& row = price[i];
        const auto* data = consumables.Data().GetData(row.Name);
        const int amount = flow.GetBroughtAmount(i);
        if (data) {
            panel->SetName(data->LocalizedText, data->Title().second);
            panel->SetIcon(data->Sprite());
        }
        panel->SetAmount(amount, row.Amount);
        // With 5 asked, 3 brought is unpaid, while 5 or more is paid; an entry asking for 0 is
        // paid from the start.
        const bool paid = amount >= row.Amount;
        panel->SetComplete(paid);
        allPaid = allPaid && paid;
        // A paid row must not be subscribed, as a change in the owned amount would show its use
        // button again. Without data there is no id to watch.
        if (paid || !data)
            continue;
        // The button follows what the player owns, not what was brought, and keeps following it
        // until the next Show or Hide.
        _disposable.Add(consumables.GetAmountProp(*data->Id()).Subscribe(
            [panel](const int& owned) { panel->SetUseButtonEnabled(owned > 0); }));
        // Captured by value, so each row's handler keeps its own number after the loop has moved
        // on.
        const int index = static_cast<int>(i);
        _disposable.Add(panel->OnUseButtonClickAsObserver().Subscribe(
            [this, index](const Engine::Unit&) { _useButtonClickSubject.OnNext(index); }));
    }
    if (_completeUseButtonContainer)
        _completeUseButtonContainer->SetActive(allPaid);
    if (_completeUseButton)
        _completeUseButton->GetGameObject()->SetActive(allPaid);
    FitRows(price.size());
}

void UnlockConsumablesPopupPanel::FitRows(std::size_t shown) {
    const auto& panels = GetConsumablePanels();
    auto* screen = GetGameObject()->GetComponentInParent<UnlockBuildingScreen>(true);
    auto* frame = screen ? dynamic_cast<Engine::RectTransform*>(screen->GetTransform()) : nullptr;
    auto* complete = _completeUseButton ? dynamic_cast<Engine::RectTransform*>(_completeUseButton->GetTransform()) : nullptr;
    // The distance between rows is taken from the first two, so with fewer there is nothing to
    // measure.
    if (panels.size() < 2 || !frame)
        return;
    // Measured once, before anything is moved. Reading the positions again later would start from
    // already shifted ones, and the shifts would add up.
    if (!_authoredKept) {
        for (UnlockConsumablesAmountPanel* panel : panels)
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(panel->GetTransform()))
                _authoredRowY.push_back(rect->AnchoredPosition().y);
        _authoredCompleteY = complete ? complete->AnchoredPosition().y : 0.0f;
        _authoredFrameHeight = frame->SizeDelta().y;
        _authoredKept = true;
    }
    // A row without a RectTransform adds no height above, and the indices would then no longer
    // match the panels.
    if (_authoredRowY.size() != panels.size())
        return;
    // The frame stands on its lower edge: it loses the hidden rows' room at its top, so the rows
    // (kept under the title) move down by half of it and the button (kept above the edge) up by half.
    const std::size_t hidden = panels.size() - std::min(std::max<std::size_t>(shown, 1), panels.size());
    // With rows at 100, 40 and -20 and one shown, two are hidden and the room is 60 * 2 = 120. The
    // rows move down by 60, the button up by 60 and the frame loses 120. A shown count of 0 is
    // treated as 1, and one above the row count hides none.
    const float room = (_authoredRowY[0] - _authoredRowY[1]) * static_cast<float>(hidden);
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(panels[i]->GetTransform()))
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, _authoredRowY[i] - room / 2.0f});
    if (complete)
        complete->SetAnchoredPosition({complete->AnchoredPosition().x, _authoredCompleteY + room / 2.0f});
    // Computed from the authored height, so repeated calls with the same count give the same size.
    frame->SetSizeDelta({frame->SizeDelta().x, _authoredFrameHeight - room});
}

void UnlockConsumablesPopupPanel::Hide() {
    GetGameObject()->SetActive(false);
    // The progress and claim panels share the frame as authored.
    if (_authoredKept)
        FitRows(_authoredRowY.size());
    if (_completeUseButton)
        _completeUseButton->GetGameObject()->SetActive(false);
    if (_completeUseButtonContainer)
        _completeUseButtonContainer->SetActive(false);
    // Ends the owned-amount and click handlers, so a hidden panel's rows are no longer switched by
    // changes in what the player owns.
    _disposable.Clear();
}

Engine::Observable<Engine::Unit> UnlockConsumablesPopupPanel::OnCompleteUseButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_completeUseButton);
}

} // namespace Tarnvale::Gameplay::Buildings
