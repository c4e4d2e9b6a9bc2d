/*
 * Fills one trade row and keeps its price, buttons and countdown in step with a trade entry and
 * the player's amounts. SetInfo stores its inputs, fills the price slots and subscribes to the
 * amounts and, unless the row is tutorial-locked, to the entry's state. The handlers lead to
 * ShowState, which picks the visible parts, and TradeLocked, which swaps the enabled and disabled
 * trade buttons. Both request a delayed layout rebuild. Clear ends the subscriptions and must run
 * before the row is reused for another trade.
 */
#include "game/buildings/ui/trade/TradeScreenPanel.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/trade/TradeBuildingConfig.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// The wait lets several changes share one rebuild, because each new request cancels the pending
// one and starts the wait again.
constexpr double kLayoutRebuildDelay = 0.05;

void SetShown(Engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// For components, whose game object is switched. A GameObject pointer takes the overload above,
// since a plain function wins over an equally good template.
template <typename T>
void SetShown(T* component, bool shown) {
    if (component)
        component->GetGameObject()->SetActive(shown);
}

// Leaves the pointer null, so calling it again, or before anything was scheduled, does nothing.
void CancelRebuild(std::unique_ptr<Engine::CancellationTokenSource>& source) {
    if (!source)
        return;
    source->Cancel();
    source->Dispose();
    source.reset();
}
} // namespace

const Engine::FieldList<TradeScreenPanel::LocalizedSettings>& TradeScreenPanel::LocalizedSettings::Fields() {
    using L = LocalizedSettings;
    static const Engine::FieldList<L> fields = Engine::FieldList<L>("TradeScreenPanel.LocalizedSettings")
                                                   .Field("_tradeButtonText", &L::_tradeButtonText)
                                                   .Field("_tradeButtonLocalized", &L::_tradeButtonLocalized)
                                                   .Field("_tradeButtonCraftLocalized", &L::_tradeButtonCraftLocalized)
                                                   .Field("_collectButtonField", &L::_collectButtonField)
                                                   .Field("_skipButtonField", &L::_skipButtonField)
                                                   .Field("_readyText", &L::_readyText);
    return fields;
}

const Engine::FieldList<TradeScreenPanel>& TradeScreenPanel::Fields() {
    using P = TradeScreenPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("TradeScreenPanel")
                                                   .Field("_rectTransform", &P::_rectTransform)
                                                   .Field("_tradeButton", &P::_tradeButton)
                                                   .Field("_tradeButtonLabel", &P::_tradeButtonLabel)
                                                   .Field("_collectButton", &P::_collectButton)
                                                   .Field("_skipButton", &P::_skipButton)
                                                   .Field("_tradeButtonDisabled", &P::_tradeButtonDisabled)
                                                   .Field("_tradeButtonDisabledLabel", &P::_tradeButtonDisabledLabel)
                                                   .Field("_progressPanel", &P::_progressPanel)
                                                   .Field("_consumablePanelsStorage", &P::_consumablePanelsStorage)
                                                   .Field("_resultPanel", &P::_resultPanel)
                                                   .Field("_completeText", &P::_completeText)
                                                   .Field("_itemFlyStartPoint", &P::_itemFlyStartPoint)
                                                   .Field("_tutorialLockedPanel", &P::_tutorialLockedPanel)
                                                   .Field("_localizedSettings", &P::_localizedSettings);
    return fields;
}

// Copies only the authored references and texts. They still point into the source's objects until
// OnCopied maps them, and the subscriptions, pending rebuild and trade pointers stay with the
// source.
TradeScreenPanel::TradeScreenPanel(const TradeScreenPanel& other)
    : Engine::Component(other), _rectTransform(other._rectTransform), _tradeButton(other._tradeButton),
      _tradeButtonLabel(other._tradeButtonLabel), _collectButton(other._collectButton), _skipButton(other._skipButton),
      _tradeButtonDisabled(other._tradeButtonDisabled), _tradeButtonDisabledLabel(other._tradeButtonDisabledLabel),
      _progressPanel(other._progressPanel), _consumablePanelsStorage(other._consumablePanelsStorage),
      _resultPanel(other._resultPanel), _completeText(other._completeText), _itemFlyStartPoint(other._itemFlyStartPoint),
      _tutorialLockedPanel(other._tutorialLockedPanel), _localizedSettings(other._localizedSettings) {}

// The pending rebuild and the subscriptions hold a bare pointer to this panel, so they have to end
// before it goes away.
TradeScreenPanel::~TradeScreenPanel() {
    CancelRebuild(_rebuild);
    if (_disposables)
        _disposables->Dispose();
    if (_progressDisposables)
        _progressDisposables->Dispose();
}

void TradeScreenPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _rectTransform = map.MapAs(_rectTransform);
    _tradeButton = map.MapAs(_tradeButton);
    _tradeButtonLabel = map.MapAs(_tradeButtonLabel);
    _collectButton = map.MapAs(_collectButton);
    _skipButton = map.MapAs(_skipButton);
    _tradeButtonDisabled = map.MapAs(_tradeButtonDisabled);
    _tradeButtonDisabledLabel = map.MapAs(_tradeButtonDisabledLabel);
    _progressPanel = map.MapAs(_progressPanel);
    _consumablePanelsStorage = map.MapAs(_consumablePanelsStorage);
    _resultPanel = map.MapAs(_resultPanel);
    _completeText = map.MapAs(_completeText);
    _itemFlyStartPoint = map.MapAs(_itemFlyStartPoint);
    _tutorialLockedPanel = map.MapAs(_tutorialLockedPanel);
    _localizedSettings._tradeButtonText = map.MapAs(_localizedSettings._tradeButtonText);
}

Engine::Transform* TradeScreenPanel::TradeButtonTransform() const {
    return _tradeButton ? _tradeButton->GetGameObject()->GetTransform() : nullptr;
}

Engine::Observable<Engine::Unit> TradeScreenPanel::OnTradeButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_tradeButton);
}
Engine::Observable<Engine::Unit> TradeScreenPanel::OnCollectButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_collectButton);
}
Engine::Observable<Engine::Unit> TradeScreenPanel::OnSkipButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_skipButton);
}

// Keeps the addresses of config, entry, consumables and data, not copies, so all four must outlive
// the row's use, up to Clear.
void TradeScreenPanel::SetInfo(const Gameplay::Buildings::TradeInfoConfig& config, Persistence::TradePersistent& entry,
                               bool tutorialLocked, Consumables::ConsumablesService& consumables,
                               const Consumables::ConsumablesData& data, bool isCraftLabel) {
    auto& texts = _localizedSettings;
    if (texts._tradeButtonText) {
        auto& binding = isCraftLabel ? texts._tradeButtonCraftLocalized : texts._tradeButtonLocalized;
        texts._tradeButtonText->SetText(binding.LocalizeText(texts._tradeButtonText->GetText()));
    }
    texts._collectButtonField.SetLocalizedText();
    texts._skipButtonField.SetLocalizedText();
    texts._readyText.SetLocalizedText();
    // Copied after the trade button's text is localized, so the disabled button picks up the new
    // wording when the label is that same text.
    if (_tradeButtonLabel && _tradeButtonDisabledLabel)
        _tradeButtonDisabledLabel->SetText(_tradeButtonLabel->GetText());

    // Set before anything below subscribes or calls ShowState, because the handlers, PriceMissing
    // and ShowState read these members.
    _config = &config;
    _tradePersistent = &entry;
    _consumables = &consumables;
    _data = &data;
    _tutorialLocked = tutorialLocked;
    SetShown(_tradeButton, true);
    SetShown(_tradeButtonDisabled, false);
    // Slots and subscriptions are built once until Clear resets the flag. A repeated call
    // refreshes the texts, pointers and the two trade buttons, then stops here.
    if (_hasRequiredPanels)
        return;
    _hasRequiredPanels = true;

    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> slots;
    if (_consumablePanelsStorage)
        _consumablePanelsStorage->GetGameObject()->GetComponentsInChildren(slots, true);
    // Hides slots left from an earlier trade, so a shorter price doesn't show old entries.
    for (auto* slot : slots)
        slot->GetGameObject()->SetActive(false);
    if (_disposables)
        _disposables->Dispose();
    _disposables = std::make_shared<Engine::CompositeDisposable>();

    // Price row i goes to slot i, and a row with an unknown consumable leaves its slot hidden:
    // with three rows and the second unknown, slots 0 and 2 are shown. Rows beyond the last slot
    // are not displayed, though PriceMissing still counts them.
    for (size_t i = 0; i < config.TradePrice.size() && i < slots.size(); ++i) {
        const auto& row = config.TradePrice[i];
        const Consumables::ConsumableData* consumable = data.GetData(row.Name);
        if (!consumable)
            continue;
        Gameplay::Ui::ConsumablesAmountPanel* panel = slots[i];
        panel->SetIcon(consumable->Sprite());
        _requiredConsumablePanels.push_back(panel);
        panel->GetGameObject()->SetActive(true);
        const int needed = row.Amount;
        _disposables->Add(consumables.GetAmountProp(*consumable->Id()).Subscribe([this, panel, needed](const int& amount) {
            panel->SetAmount(amount, needed);
            // One amount can't decide the lock alone, so the whole price is checked again. With a
            // price of 5 of one item and 2 of another, reaching 5 of the first keeps the row
            // locked while the second is at 1.
            if (_tradePersistent && _tradePersistent->State() == Persistence::TradeBuildingState::Idle && !_tutorialLocked)
                TradeLocked(PriceMissing());
        }));
    }
    if (_resultPanel) {
        _resultPanel->SetAmount(config.TradeResult.Amount);
        if (const auto* result = data.GetData(config.TradeResult.Name))
            _resultPanel->SetIcon(result->Sprite());
    }
    ShowState(entry.State());
    SetShown(_tutorialLockedPanel, tutorialLocked);
    // A tutorial-locked row doesn't follow the entry's state, and the amount handler above skips
    // it too, so it stays locked until Clear and a new SetInfo.
    if (tutorialLocked) {
        TradeLocked(true);
        return;
    }
    // ShowState still uses the last stored lock. On a return to Idle, TradeLocked then recomputes
    // it from the current amounts, which may have changed during the work.
    _disposables->Add(entry.StateProperty().Subscribe([this](const Persistence::TradeBuildingState& state) {
        ShowState(state);
        if (state == Persistence::TradeBuildingState::Idle)
            TradeLocked(PriceMissing());
    }));
}

// A row that isn't set up, or a price naming an unknown consumable, counts as missing, so the
// trade stays locked. An empty price is never missing, and an amount equal to the price is enough.
bool TradeScreenPanel::PriceMissing() const {
    if (!_config || !_consumables || !_data)
        return true;
    for (const auto& row : _config->TradePrice) {
        const Consumables::ConsumableData* consumable = _data->GetData(row.Name);
        if (!consumable || _consumables->GetAmountProp(*consumable->Id()).Value() < row.Amount)
            return true;
    }
    return false;
}

// The lock is stored in any state, but a trade button shows only in Idle; in Work and Done both
// are hidden. ShowState reads the stored value later.
void TradeScreenPanel::TradeLocked(bool locked) {
    _tradeLocked = locked;
    const bool idle = _tradePersistent && _tradePersistent->State() == Persistence::TradeBuildingState::Idle;
    SetShown(_tradeButton, idle && !locked);
    SetShown(_tradeButtonDisabled, idle && locked);
    ScheduleLayoutRebuild();
}

void TradeScreenPanel::ShowState(Persistence::TradeBuildingState state) {
    using Persistence::TradeBuildingState;
    const bool idle = state == TradeBuildingState::Idle;
    const bool work = state == TradeBuildingState::Work;
    const bool done = state == TradeBuildingState::Done;
    SetShown(_progressPanel, work);
    SetShown(_collectButton, done);
    // Without a config the skip button shows during work; only a config that hides the speed-up
    // removes it.
    SetShown(_skipButton, work && !(_config && _config->SpeedUpHide()));
    SetShown(_completeText, done);
    SetShown(_tradeButton, idle && !_tradeLocked);
    SetShown(_tradeButtonDisabled, idle && _tradeLocked);
    // A locked row's notice carries its label where the price stands: the price goes while it is locked.
    if (_consumablePanelsStorage)
        _consumablePanelsStorage->GetGameObject()->SetActive(idle && !_tutorialLocked);
    // The old countdown ends on each state change. Otherwise, entering Work again would leave two
    // subscriptions writing to the same progress panel.
    if (_progressDisposables)
        _progressDisposables->Dispose();
    _progressDisposables.reset();
    if (work && _progressPanel && _tradePersistent && _config) {
        _progressDisposables = std::make_shared<Engine::CompositeDisposable>();
        _progressPanel->SetTime(0.0f, 0.0f, false, 0);
        // Duration and panel are captured by value, so the countdown handler needs neither this
        // row nor its config.
        const auto duration = static_cast<float>(_config->TradeDuration);
        auto* panel = _progressPanel;
        _progressDisposables->Add(_tradePersistent->TimeLeft.Subscribe(
            [panel, duration](const double& left) { panel->SetTime(static_cast<float>(left), duration, false, 0); }));
    }
    ScheduleLayoutRebuild();
}

void TradeScreenPanel::ScheduleLayoutRebuild() {
    CancelRebuild(_rebuild);
    _rebuild = std::make_unique<Engine::CancellationTokenSource>();
    // The lambda captures nothing and takes the panel and token as parameters, because a coroutine
    // keeps its parameters in its frame, while captures would die with this temporary lambda at
    // the end of the statement.
    [](TradeScreenPanel* self, Engine::CancellationToken ct) -> Engine::Task<> {
        co_await Engine::Delay(kLayoutRebuildDelay, ct);
        self->LayoutRebuild();
    }(this, _rebuild->Token())
                                                                  .Forget();
}

void TradeScreenPanel::LayoutRebuild() {
    // After Clear there are no subscriptions and the row may be back in its pool; going on would
    // switch its object on again below.
    if (!_disposables)
        return;
    if (_rectTransform)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rectTransform);
    // Switching off and on re-enables the row's components after the forced rebuild. It ends
    // active whatever it was before, so the order matters.
    GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
}

// Subscriptions end before the entry and config pointers are nulled, so no handler runs against a
// half-cleared row. Resetting the flag lets the next SetInfo build the slots again.
void TradeScreenPanel::Clear() {
    CancelRebuild(_rebuild);
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
    if (_progressDisposables)
        _progressDisposables->Dispose();
    _progressDisposables.reset();
    _requiredConsumablePanels.clear();
    _hasRequiredPanels = false;
    _tradePersistent = nullptr;
    _config = nullptr;
}

} // namespace Tarnvale::Gameplay::Buildings
