/*
 * Shows one tile for each expedition entry of a named group and opens the list screen for the
 * entry that is chosen. SetInfo names the group and an optional pickup; OnRun then builds the
 * tiles, works out their state and subscribes to their clicks. A click, or an automatic choice at
 * the end of OnRun, leads to RunExpeditionsScreen, which reuses a single list presenter and
 * cancels its previous run first. OnStop stops that list before it returns the tiles to their
 * pool. The shared _alive flag lets the list ask whether this presenter is running without
 * touching a destroyed one.
 */
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/AmountProgressPanel.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

using Gameplay::Ui::ScreenOpenType;

// Names the members wired from the scene. The title binding, amounts and state set at run time are
// not listed, nor does the copy constructor take them over.
const Engine::FieldList<ExpeditionsSelectionPanel>& ExpeditionsSelectionPanel::Fields() {
    using P = ExpeditionsSelectionPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("ExpeditionsSelectionPanel")
                                                   .Field("_titleLabel", &P::_titleLabel)
                                                   .Field("_button", &P::_button)
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_amountProgressPanel", &P::_amountProgressPanel)
                                                   .Field("_locked", &P::_locked)
                                                   .Field("_completed", &P::_completed)
                                                   .Field("_lockedField", &P::_lockedField);
    return fields;
}

ExpeditionsSelectionPanel::ExpeditionsSelectionPanel(const ExpeditionsSelectionPanel& other)
    : Engine::Component(other), _titleLabel(other._titleLabel), _button(other._button), _icon(other._icon),
      _amountProgressPanel(other._amountProgressPanel), _locked(other._locked), _completed(other._completed),
      _lockedField(other._lockedField) {}

// Redirects the pointers copied by the constructor, which until now refer to the source tile's
// children, to the matching objects of the copy.
void ExpeditionsSelectionPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _titleLabel = map.MapAs(_titleLabel);
    _button = map.MapAs(_button);
    _icon = map.MapAs(_icon);
    _amountProgressPanel = map.MapAs(_amountProgressPanel);
    _locked = map.MapAs(_locked);
    _completed = map.MapAs(_completed);
}

Engine::Observable<Engine::Unit> ExpeditionsSelectionPanel::OnButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_button);
}

void ExpeditionsSelectionPanel::Init() { _lockedField.SetLocalizedText(); }

// Keeps its own copy of the binding, so the tile does not depend on how long the caller's lives. A
// null binding becomes an empty one, which also drops the title left by the tile's previous use,
// and the fallback text is passed along.
void ExpeditionsSelectionPanel::SetTitle(Localization::DynamicLocalizationBinding* binding, const std::string& fallback) {
    _titleBinding = binding ? *binding : Localization::DynamicLocalizationBinding{};
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_titleBinding, _titleLabel, fallback);
}

void ExpeditionsSelectionPanel::SetIcon(const std::string& sprite) {
    // An empty name leaves the current sprite in place.
    if (_icon && !sprite.empty())
        _icon->SetSpriteName(sprite);
}

// The numbers are stored even when the tile has no progress panel to show them.
void ExpeditionsSelectionPanel::SetAmount(int amount, int max) {
    _amount = amount;
    _max = max;
    if (_amountProgressPanel)
        _amountProgressPanel->SetAmount(amount, max);
}

// Translates the state into two overlays and the button's interactability. Unlocked shows neither
// overlay, and a Completed tile can still be clicked, since only Locked disables the button.
void ExpeditionsSelectionPanel::SetState(ExpeditionState state) {
    bool locked = false, completed = false;
    switch (state) {
    case ExpeditionState::Locked: locked = true; break;
    case ExpeditionState::Unlocked: break;
    case ExpeditionState::Completed: completed = true; break;
    // A value outside the three known states leaves the tile exactly as it was, stored state
    // included.
    default: return;
    }
    _state = state;
    if (_locked)
        _locked->GetGameObject()->SetActive(locked);
    if (_completed)
        _completed->GetGameObject()->SetActive(completed);
    if (_button)
        _button->SetInteractable(!locked);
}

const Engine::FieldList<ExpeditionsSelectionScreen>& ExpeditionsSelectionScreen::Fields() {
    using S = ExpeditionsSelectionScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionsSelectionScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_panelsRoot", &S::_panelsRoot)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_panelsPool", &S::_panelsPool)
                                                   .Field("_titleField", &S::_titleField);
    return fields;
}

// Takes over the wired members only; the list of tiles in use stays empty, because those tiles
// belong to the source screen.
ExpeditionsSelectionScreen::ExpeditionsSelectionScreen(const ExpeditionsSelectionScreen& other)
    : Gameplay::Ui::ScreenBase(other), _panelsRoot(other._panelsRoot), _backgroundButton(other._backgroundButton),
      _panelsPool(other._panelsPool), _titleField(other._titleField) {}

void ExpeditionsSelectionScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::ScreenBase::OnCopied(map);
    _panelsRoot = map.MapAs(_panelsRoot);
    _backgroundButton = map.MapAs(_backgroundButton);
    _panelsPool = map.MapAs(_panelsPool);
}

// Clicking the background closes the screen too, through the same stream as the base class's close
// button.
Engine::Observable<Engine::Unit> ExpeditionsSelectionScreen::OnCloseButtonClickAsObservable() {
    return Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void ExpeditionsSelectionScreen::Init() { _titleField.SetLocalizedText(); }

// Takes a tile from the pool, appends it under the root and returns it shown and positioned. The
// caller still has to fill in its title, amount and state.
ExpeditionsSelectionPanel* ExpeditionsSelectionScreen::CreateExpeditionSelectionPanelPanel() {
    if (!_panelsPool)
        throw Engine::InvalidOperationException("The expeditions selection screen '" + GetGameObject()->Path() +
                                                "' has no tile pool");
    Engine::GameObject* object = _panelsPool->Pop(false);
    auto* tile = object->GetComponent<ExpeditionsSelectionPanel>();
    if (!tile) {
        // Returned before the throw so that the pool does not lose the object.
        _panelsPool->Push(object);
        throw Engine::InvalidOperationException("The expeditions selection tile template has no ExpeditionsSelectionPanel");
    }
    if (_panelsRoot) {
        object->GetTransform()->SetParent(_panelsRoot, false);
        object->GetTransform()->SetAsLastSibling();
    }
    object->SetActive(true);
    _panels.push_back(tile);
    // Each added tile shifts the centre of the row, so the earlier tiles have to be moved as well.
    ArrangePanels();
    return tile;
}

void ExpeditionsSelectionScreen::ArrangePanels() {
    // Tiles sit side by side, centred on the root.
    const float n = static_cast<float>(_panels.size());
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        auto* tile = dynamic_cast<Engine::RectTransform*>(_panels[i]->GetGameObject()->GetTransform());
        if (!tile)
            continue;
        // The step comes from each tile's own width, so the spacing is even only while the tiles
        // are equally wide.
        const float step = tile->SizeDelta().x + kTileSpacing;
        tile->SetAnchorMin({0.5f, 0.5f});
        tile->SetAnchorMax({0.5f, 0.5f});
        tile->SetPivot({0.5f, 0.5f});
        // Offsets are counted from the middle of the row: with a step of 200, three tiles land at
        // -200, 0 and 200, and two tiles at -100 and 100.
        tile->SetAnchoredPosition({(static_cast<float>(i) - (n - 1.0f) * 0.5f) * step, 0.0f});
    }
}

// Tiles go back to the pool before the list is emptied, because the list is the only record here
// of which ones are out.
void ExpeditionsSelectionScreen::Clear() {
    if (_panelsPool)
        for (ExpeditionsSelectionPanel* tile : _panels)
            _panelsPool->Push(tile->GetGameObject());
    _panels.clear();
}

ExpeditionsSelectionScreenPresenter::ExpeditionsSelectionScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                                                         ExpeditionsSelectionServices services)
    : ScreenPresenterBase(factory), _s(std::move(services)) {}

// The flag is lowered first: cancelling may stop the list, whose SelectionRunning callback must
// then answer false instead of calling IsRunning on an object being destroyed.
ExpeditionsSelectionScreenPresenter::~ExpeditionsSelectionScreenPresenter() {
    *_alive = false;
    if (_expeditionsCts)
        _expeditionsCts->Cancel();
    _expeditionsCts.reset();
    if (_disposable)
        _disposable->Dispose();
}

// Resolves the pickup id to a name, since configs list pickups by name. With a null id, no
// consumables data or an unknown id the name stays empty, and OnRun then opens no entry on account
// of a pickup.
void ExpeditionsSelectionScreenPresenter::SetInfo(const Consumables::ConsumablePersistenceId* pickupId, std::string infoName) {
    _infoName = std::move(infoName);
    _pickupName.clear();
    if (!pickupId)
        return;
    const Consumables::ConsumablesData* data = _s.List.Panel.ConsumablesData;
    if (const Consumables::ConsumableData* consumable = data ? data->GetData(*pickupId) : nullptr)
        _pickupName = consumable->Name();
}

// completedIndex is the zero-based index of the last finished expedition, -1 for none. With 3
// expeditions, index 2 gives 2 + 1 == 3 and so Completed, while index 1 goes on to the open check.
// Completed is tested first, so it wins over an unmet requirement and over a cheat opening. With a
// count of 0, index -1 also gives Completed.
ExpeditionState ExpeditionsSelectionScreenPresenter::TileState(int completedIndex, int count, bool open,
                                                                 ScreenOpenType openType) {
    if (completedIndex + 1 == count)
        return ExpeditionState::Completed;
    if (open || openType == ScreenOpenType::Cheat)
        return ExpeditionState::Unlocked;
    return ExpeditionState::Locked;
}

void ExpeditionsSelectionScreenPresenter::RunExpeditionsScreen(ScreenOpenType openType, std::string pickupName,
                                                               const Persistence::PersistenceId& id) {
    // The list presenter is built on first use and then kept, so its services are copied once,
    // with SelectionRunning added to that copy.
    if (!_expeditionsScreenPresenter) {
        ExpeditionsScreenServices list = _s.List;
        // A weak pointer is captured beside this, so the callback can find out that this presenter
        // is gone before it uses the pointer.
        std::weak_ptr<bool> alive = _alive;
        list.SelectionRunning = [this, alive] {
            auto a = alive.lock();
            return a && *a && IsRunning();
        };
        _expeditionsScreenPresenter = std::make_unique<Expeditions::Ui::ExpeditionsScreenPresenter>(Factory(), std::move(list));
    }
    // A list that is still open is cancelled before the next one starts, since both would run on
    // the same presenter.
    if (_expeditionsCts) {
        _expeditionsCts->Cancel();
        _expeditionsCts.reset();
    }
    _expeditionsCts = std::make_unique<Engine::CancellationTokenSource>();
    // Set after the cancel above, because the list's OnStop clears its id; in the opposite order a
    // stop caused by the cancel would wipe the new id and the run would throw.
    _expeditionsScreenPresenter->SetExpeditionId(&id, std::move(pickupName));
    // The run is not awaited: the list stays open on its own until it is stopped or its token is
    // cancelled.
    _expeditionsScreenPresenter->RunAsync(openType, _expeditionsCts->Token()).Forget();
}

void ExpeditionsSelectionScreenPresenter::OnRun(Engine::CancellationToken) {
    // Holds the input block and the tile click subscriptions of this run; OnStop disposes of them
    // together.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (_s.List.PlayerInput)
        _disposable->Add(_s.List.PlayerInput->BlockInput());
    if (_s.List.SetIndicatorsVisible)
        _s.List.SetIndicatorsVisible(false);

    ExpeditionsSelectionScreen* screen = Screen();
    screen->Init();
    const ScreenOpenType openType = screen->GetScreenOpenType();
    ExpeditionsService* service = _s.List.Expeditions.get();
    const std::vector<ExpeditionsService::FlowPtr>* flows = service ? service->GetExpeditionsFlows(_infoName) : nullptr;
    // A static empty list gives the reference below something lasting to bind to when there is no
    // service or the group is unknown. The screen then opens without tiles.
    static const std::vector<ExpeditionsService::FlowPtr> kNoFlows;
    const auto& entries = flows ? *flows : kNoFlows;

    // The first entry with an Unlocked expedition is the one opened by default. Entries whose
    // expeditions are all Locked or Completed are passed over, and if none qualifies the player
    // stays on the tiles.
    const ExpeditionsFlow* defaultEntry = nullptr;
    for (const auto& flow : entries) {
        const auto& list = flow->GetExpeditions();
        if (std::any_of(list.begin(), list.end(), [](const ExpeditionInfo& e) { return e.State == ExpeditionState::Unlocked; })) {
            defaultEntry = flow.get();
            break;
        }
    }

    const ExpeditionsFlow* matched = nullptr;
    std::string matchedPickup;
    _selectionPanels.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ExpeditionsFlow& flow = *entries[i];
        const ExpeditionsConfig* config = flow.GetExpeditionsConfig();
        ExpeditionsSelectionPanel* tile = screen->CreateExpeditionSelectionPanelPanel();
        tile->Init();
        // The stored value is an index, so a missing one counts as -1 and the tile shows index +
        // 1: -1 becomes 0 done, 2 becomes 3 done.
        const int completed = flow.CompletedExpeditionIndexPersistence() ? flow.CompletedExpeditionIndexPersistence()->Value() : -1;
        const int count = config ? static_cast<int>(config->Expeditions.size()) : 0;
        tile->SetAmount(completed + 1, count);
        const auto& expeditions = flow.GetExpeditions();
        const auto& texts = flow.GetExpeditionLocalizedData();
        tile->SetTitle(texts ? &texts->Title() : nullptr, config ? config->ExpeditionTitle : std::string());
        // The icon comes from the entry's first expedition. The service needs no null check here,
        // as entries can only be non-empty when it supplied them.
        if (!expeditions.empty())
            if (auto levelData = service->GetExpeditionLevelData(expeditions.front()))
                if (const auto* additional = levelData->ExpeditionAdditional())
                    tile->SetIcon(additional->ExpeditionIcon());
        // The first entry is open whatever its config says, and so is one without a requirement.
        // Others need at least 1 of the required consumable, and without a consumables service
        // they stay closed.
        bool open = i == 0 || !config || config->RequirementName.empty();
        if (!open)
            open = _s.List.Panel.Consumables && _s.List.Panel.Consumables->Contains(config->RequirementName) &&
                   _s.List.Panel.Consumables->HasEnoughAmount(config->RequirementName, 1);
        tile->SetState(TileState(completed, count, open, openType));

        // Copied so that the click handler, which runs long after this loop, holds its own id and
        // no reference into the flow.
        const Persistence::PersistenceId entryId = flow.GetId();
        _disposable->Add(tile->OnButtonClickAsObservable().Subscribe([this, openType, entryId](const Engine::Unit&) {
            // Checked at click time, so a building unlocked while the screen is open counts at
            // once. Without the BuildingUnlocked callback, clicks work in a cheat opening only.
            if (openType == ScreenOpenType::Cheat || (_s.BuildingUnlocked && _s.BuildingUnlocked(_infoName)))
                RunExpeditionsScreen(openType, std::string(), entryId);
        }));
        _selectionPanels.push_back(tile);

        // Looks for the entry whose expeditions list the requested pickup, using the config and
        // not the expeditions' state.
        if (!_pickupName.empty() && config)
            for (const auto& expedition : config->Expeditions) {
                const auto& pickups = expedition.Quest.Pickups;
                if (pickups &&
                    std::any_of(pickups->begin(), pickups->end(), [&](const auto& row) { return row.Name == _pickupName; })) {
                    matched = &flow;
                    matchedPickup = _pickupName;
                    // Clearing the name makes the first matching entry win, since later entries
                    // skip the search, and keeps a later run from jumping to the same pickup
                    // again. matchedPickup holds the name for the list's FocusRow.
                    _pickupName.clear();
                    break;
                }
            }
    }

    // In these cases the player stays on the tiles and nothing opens by itself. The pickup name
    // has already been used up by then if an entry matched.
    if (openType == ScreenOpenType::Cheat || _blockWithTutorial)
        return;
    // A pickup match takes priority over the default entry. The default passes an empty pickup
    // name, so the list focuses by expedition state instead.
    if (matched)
        RunExpeditionsScreen(openType, matchedPickup, matched->GetId());
    else if (defaultEntry)
        RunExpeditionsScreen(openType, std::string(), defaultEntry->GetId());
}

// Closes the list on top before this screen's own tiles and subscriptions go. The indicators are
// shown here without a condition, because the list leaves them hidden while it sees this screen
// running.
void ExpeditionsSelectionScreenPresenter::OnStop() {
    if (_expeditionsScreenPresenter)
        _expeditionsScreenPresenter->Stop();
    if (ExpeditionsSelectionScreen* screen = Screen())
        screen->Clear();
    // These pointers refer to tiles that Clear has just handed back to the pool, so they must not
    // outlast it.
    _selectionPanels.clear();
    if (_s.List.SetIndicatorsVisible)
        _s.List.SetIndicatorsVisible(true);
    // The member is already null when Dispose runs, so a nested stop cannot dispose of the same
    // bag again.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (_expeditionsCts) {
        _expeditionsCts->Cancel();
        _expeditionsCts.reset();
    }
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
