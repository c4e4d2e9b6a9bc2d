/*
 * Drives the gas popup's work view from a building flow. ShowWork subscribes to the flow's
 * countdown, and each value it delivers refreshes the progress bar, the count label, the time and
 * complete panels and the collect button through SetAmount and CollectButton. The subscription
 * lives in one disposable bag, so a new ShowWork replaces the previous one and Clear ends it. The
 * widget pointers are optional and are tested before they are written to.
 */
#include "game/buildings/craft/ui/GasPopupWorkPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<GasPopupWorkPanel>& GasPopupWorkPanel::Fields() {
    using P = GasPopupWorkPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("GasPopupWorkPanel")
                                                   .Field("_timeContainer", &P::_timeContainer)
                                                   .Field("_progressPanel", &P::_progressPanel)
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_amountLabel", &P::_amountLabel)
                                                   .Field("_completePanel", &P::_completePanel)
                                                   .Field("_collectButtonEnabled", &P::_collectButtonEnabled)
                                                   .Field("_collectButtonDisabled", &P::_collectButtonDisabled)
                                                   .Field("_getConsumablesButton", &P::_getConsumablesButton);
    return fields;
}

// The widget pointers still name the source's objects until OnCopied remaps them. The label
// format, the shown numbers and the subscription keep their defaults, so a copy follows no flow
// until its own ShowWork.
GasPopupWorkPanel::GasPopupWorkPanel(const GasPopupWorkPanel& other)
    : Engine::Component(other), _timeContainer(other._timeContainer), _progressPanel(other._progressPanel),
      _icon(other._icon), _amountLabel(other._amountLabel), _completePanel(other._completePanel),
      _collectButtonEnabled(other._collectButtonEnabled), _collectButtonDisabled(other._collectButtonDisabled),
      _getConsumablesButton(other._getConsumablesButton) {}

void GasPopupWorkPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _timeContainer = map.MapAs(_timeContainer);
    _progressPanel = map.MapAs(_progressPanel);
    _icon = map.MapAs(_icon);
    _amountLabel = map.MapAs(_amountLabel);
    _completePanel = map.MapAs(_completePanel);
    _collectButtonEnabled = map.MapAs(_collectButtonEnabled);
    _collectButtonDisabled = map.MapAs(_collectButtonDisabled);
    _getConsumablesButton = map.MapAs(_getConsumablesButton);
}

void GasPopupWorkPanel::ShowWork(CraftBuildingFlow& flow) {
    // Ends the previous subscription first; otherwise two flows would write to the same widgets in
    // turn.
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
    // -1 differs from a count of zero or more, so the first SetAmount writes the label even when
    // the new flow has the numbers the last one ended with.
    _shownAmount = -1;
    _shownMax = -1;
    // A craft result without consumable data leaves the icon's current sprite in place.
    if (_icon)
        if (const auto* data = flow.Resolve<Consumables::ConsumablesService>()->Data().GetData(flow.Config().CraftResult.Name))
            _icon->SetSpriteName(data->Sprite());
    _showWorkDisposable = std::make_shared<Engine::CompositeDisposable>();
    if (_progressPanel)
        _progressPanel->SetTime(0, 0, false, 0);
    // The callback keeps a raw pointer to the flow, so the flow has to stay alive until Clear or
    // the next ShowWork disposes the subscription.
    CraftBuildingFlow* owner = &flow;
    _showWorkDisposable->Add(flow.TimeLeft().Subscribe([this, owner](const double& left) {
        const int ready = owner->GetCurrentAmount();
        const int batch = owner->CraftAmount();
        const float unit = owner->Config().CraftDuration;
        // `left` covers all units not yet ready. With unit = 10, batch = 5, ready = 2 and left =
        // 24, the three open units take 30, so 6 have passed in the current one and the bar shows
        // 4 of 10. At zero the bar is not written and keeps its last values.
        if (left > 0 && _progressPanel)
            // The time left of the unit in production, out of one unit's duration.
            _progressPanel->SetTime(unit - (unit * static_cast<float>(batch - ready) - static_cast<float>(left)), unit,
                                    false, 0);
        SetAmount(ready, batch);
        // The time and complete panels are exact opposites: at 4 of 5 the time shows, at 5 of 5
        // the complete panel does.
        if (_timeContainer)
            _timeContainer->SetActive(ready < batch);
        if (_completePanel)
            _completePanel->SetActive(ready >= batch);
        CollectButton(*owner, ready);
    }));
    // The rebuild needs a RectTransform; the cast gives null for another kind of transform and the
    // step is skipped.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(GetTransform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void GasPopupWorkPanel::SetAmount(int amount, int max) {
    if (!_amountLabel)
        return;
    // The authored text is the format and is kept before SetText first overwrites it. Reading the
    // label again later would give a filled text without placeholders.
    if (_amountLabelFormat.empty())
        _amountLabelFormat = _amountLabel->GetText();
    // Followed every frame: the text is only written again when a number changed.
    if (amount == _shownAmount && max == _shownMax)
        return;
    _shownAmount = amount;
    _shownMax = max;
    _amountLabel->SetText(Engine::TextFormat::Format(_amountLabelFormat, Utils::AcronymedPrint::ToString(amount),
                                                     Utils::AcronymedPrint::ToString(max),
                                                     std::string(amount < 1 ? kNoneReadyColor : kReadyColor)));
}

void GasPopupWorkPanel::CollectButton(CraftBuildingFlow& flow, int amount) {
    // Starts as null so that a flow without a zone counts as disabled rather than leaving the
    // button as it was.
    CraftBuildingInteractable* zone = nullptr;
    flow.TryGet(zone);
    const bool enabled = zone && amount > 0 && zone->HasAgent();
    // The two looks are separate objects and get opposite states, so one replaces the other.
    if (_collectButtonEnabled)
        _collectButtonEnabled->GetGameObject()->SetActive(enabled);
    if (_collectButtonDisabled)
        _collectButtonDisabled->SetActive(!enabled);
}

void GasPopupWorkPanel::Clear() {
    if (_timeContainer)
        _timeContainer->SetActive(false);
    if (_completePanel)
        _completePanel->SetActive(false);
    if (_collectButtonEnabled)
        _collectButtonEnabled->GetGameObject()->SetActive(false);
    if (_collectButtonDisabled)
        _collectButtonDisabled->SetActive(false);
    // Clear can be called repeatedly, or before the first ShowWork, because the empty bag is
    // skipped. The label keeps its last text; the next ShowWork forces a rewrite.
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
    _showWorkDisposable.reset();
}

// Clicks come from the enabled look only; the disabled one is a plain object with no click stream.
Engine::Observable<Engine::Unit> GasPopupWorkPanel::OnCollectButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_collectButtonEnabled);
}

Engine::Observable<Engine::Unit> GasPopupWorkPanel::OnGetConsumablesButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_getConsumablesButton);
}

} // namespace Tarnvale::Gameplay::Buildings
