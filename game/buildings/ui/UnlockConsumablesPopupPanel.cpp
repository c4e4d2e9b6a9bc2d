#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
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
    if (!_panelsFound && _consumablePanelsRoot) {
        _consumablePanelsRoot->GetGameObject()->GetComponentsInChildren(_consumablePanels, false);
        _panelsFound = true;
    }
    return _consumablePanels;
}

UnlockConsumablesAmountPanel* UnlockConsumablesPopupPanel::GetConsumablePanelsRoot(
    const Consumables::ConsumablePersistenceId& id) {
    if (!_flow)
        return nullptr;
    auto& consumables = *_flow->Resolve<Consumables::ConsumablesService>();
    const auto& price = _flow->Config().UnlockPrice;
    const auto& panels = GetConsumablePanels();
    for (size_t i = 0; i < price.size() && i < panels.size(); ++i) {
        const auto* data = consumables.Data().GetData(price[i].Name);
        if (data && *data->Id() == id)
            return panels[i];
    }
    return nullptr;
}

void UnlockConsumablesPopupPanel::Show(UnlockBuildingFlow& flow) {
    _disposable.Clear();
    _flow = &flow;
    GetGameObject()->SetActive(true);
    auto& consumables = *flow.Resolve<Consumables::ConsumablesService>();
    const auto& price = flow.Config().UnlockPrice;
    const auto& panels = GetConsumablePanels();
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
        const bool paid = amount >= row.Amount;
        panel->SetComplete(paid);
        allPaid = allPaid && paid;
        if (paid || !data)
            continue;
        _disposable.Add(consumables.GetAmountProp(*data->Id()).Subscribe(
            [panel](const int& owned) { panel->SetUseButtonEnabled(owned > 0); }));
        const int index = static_cast<int>(i);
        _disposable.Add(panel->OnUseButtonClickAsObserver().Subscribe(
            [this, index](const Engine::Unit&) { _useButtonClickSubject.OnNext(index); }));
    }
    if (_completeUseButtonContainer)
        _completeUseButtonContainer->SetActive(allPaid);
    if (_completeUseButton)
        _completeUseButton->GetGameObject()->SetActive(allPaid);
}

void UnlockConsumablesPopupPanel::Hide() {
    GetGameObject()->SetActive(false);
    if (_completeUseButton)
        _completeUseButton->GetGameObject()->SetActive(false);
    if (_completeUseButtonContainer)
        _completeUseButtonContainer->SetActive(false);
    _disposable.Clear();
}

Engine::Observable<Engine::Unit> UnlockConsumablesPopupPanel::OnCompleteUseButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_completeUseButton);
}

} // namespace Tarnvale::Gameplay::Buildings
