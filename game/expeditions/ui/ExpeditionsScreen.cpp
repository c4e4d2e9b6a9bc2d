/*
 * Shows the scrolling list of expeditions that belong to one entry, with consumable counters and a
 * combat power figure beside it. The presenter's OnRun looks up the entry's flow, has the screen
 * hand out counter slots and pooled rows, runs one panel presenter per row, then scrolls to the
 * row FocusRow picks and highlights it. SetExpeditionId has to come before each run, because
 * OnStop clears the id and OnRun throws without one. OnStop undoes the run: rows go back to their
 * pools, slots return to their initial visibility, and the subscriptions are disposed together.
 */
#include "game/expeditions/ui/ExpeditionsScreen.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

using Gameplay::Ui::ConsumablesAmountPanel;
using Gameplay::Ui::ScreenOpenType;

// Pairs member pointers with their names for reflection, on top of the base screen's fields.
// Runtime state such as the row lists, the collected slots and the scroll tween is left out on
// purpose: it is rebuilt in each run. A new wired member needs an entry here, in the copy
// constructor and, if it is a scene pointer, in OnCopied.
const Engine::FieldList<ExpeditionsScreen>& ExpeditionsScreen::Fields() {
    using S = ExpeditionsScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionsScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_consumablePanelsRoot", &S::_consumablePanelsRoot)
                                                   .Field("_scrollRect", &S::_scrollRect)
                                                   .Field("_panelsRoot", &S::_panelsRoot)
                                                   .Field("_panelsPool", &S::_panelsPool)
                                                   .Field("_bossPanelsPool", &S::_bossPanelsPool)
                                                   .Field("_titleText", &S::_titleText);
    return fields;
}

// Copies the wired members alone, so the copy starts with no rows, no collected slots and no
// running scroll. The copied pointers still refer to the source's objects until OnCopied redirects
// them.
ExpeditionsScreen::ExpeditionsScreen(const ExpeditionsScreen& other)
    : Gameplay::Ui::ScreenBase(other), _backgroundButton(other._backgroundButton),
      _consumablePanelsRoot(other._consumablePanelsRoot), _scrollRect(other._scrollRect), _panelsRoot(other._panelsRoot),
      _panelsPool(other._panelsPool), _bossPanelsPool(other._bossPanelsPool), _titleText(other._titleText) {}

// Second half of a copy: each pointer taken over from the source is replaced by what the map gives
// for it, so the copy works on its own hierarchy.
void ExpeditionsScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::ScreenBase::OnCopied(map);
    _backgroundButton = map.MapAs(_backgroundButton);
    _consumablePanelsRoot = map.MapAs(_consumablePanelsRoot);
    _scrollRect = map.MapAs(_scrollRect);
    _panelsRoot = map.MapAs(_panelsRoot);
    _panelsPool = map.MapAs(_panelsPool);
    _bossPanelsPool = map.MapAs(_bossPanelsPool);
}

void ExpeditionsScreen::OnDestroy() {
    // The tween's callbacks hold a bare pointer to the scroll content, so it is stopped before the
    // base class tears the screen down.
    _scroll.Kill();
    Gameplay::Ui::ScreenBase::OnDestroy();
}

// A click on the background counts as a close, just like the base screen's own close button; both
// arrive on one merged stream.
Engine::Observable<Engine::Unit> ExpeditionsScreen::OnCloseButtonClickAsObservable() {
    return Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void ExpeditionsScreen::Init() { _titleText.SetLocalizedText(); }

// The first call after a clear gathers the slots and hides them; this and later calls then show
// one hidden slot each. A slot's active flag doubles as its "taken" mark, so code outside must not
// toggle it during a run.
ConsumablesAmountPanel* ExpeditionsScreen::AddConsumablePanel() {
    if (!_consumablesCollected) {
        _consumablesCollected = true;
        _consumablePanels.clear();
        if (_consumablePanelsRoot)
            for (int i = 0; i < _consumablePanelsRoot->ChildCount(); ++i) {
                Engine::GameObject* child = _consumablePanelsRoot->GetChild(i)->GetGameObject();
                auto* slot = child->GetComponent<ConsumablesAmountPanel>();
                // Slots that are inactive at this moment are not collected and so are never handed
                // out, which lets a layout switch some off. It is also why ClearConsumablePanels
                // must reactivate the collected ones.
                if (!slot || !child->ActiveSelf())
                    continue;
                child->SetActive(false);
                _consumablePanels.push_back(slot);
            }
    }
    // Searching from the back fills the slots in reverse child order: with slots 0, 1 and 2, the
    // first call returns 2, the next 1, then 0, and a fourth call returns null.
    for (auto it = _consumablePanels.rbegin(); it != _consumablePanels.rend(); ++it)
        if (!(*it)->GetGameObject()->ActiveSelf()) {
            (*it)->GetGameObject()->SetActive(true);
            return *it;
        }
    return nullptr;
}

// Shows the collected slots again before forgetting them, because the next AddConsumablePanel
// gathers active children only. Leaving them hidden would make the next run find no slots.
void ExpeditionsScreen::ClearConsumablePanels() {
    for (ConsumablesAmountPanel* slot : _consumablePanels)
        slot->GetGameObject()->SetActive(true);
    _consumablePanels.clear();
    _consumablesCollected = false;
}

// Takes a row from the given pool, places it last under the content, records it in the given list
// and lays all rows out again. The list must be the one that belongs to the pool, since
// ClearExpeditionPanels returns rows by list.
ExpeditionsPanelView* ExpeditionsScreen::Create(Pools::InjectingSceneObjectPoolBehaviour* pool,
                                                std::vector<ExpeditionsPanelView*>& list) {
    if (!pool)
        throw Engine::InvalidOperationException("The expeditions screen '" + GetGameObject()->Path() + "' has no row pool");
    Engine::GameObject* object = pool->Pop(false);
    auto* view = object->GetComponent<ExpeditionsPanelView>();
    if (!view) {
        // The object goes back to the pool before the throw, so a bad template does not also cost
        // the pool an instance.
        pool->Push(object);
        throw Engine::InvalidOperationException("The expeditions screen's row template has no ExpeditionsPanelView");
    }
    if (_panelsRoot) {
        object->GetTransform()->SetParent(_panelsRoot, false);
        // Rows keep expedition order whichever pool they come from.
        object->GetTransform()->SetAsLastSibling();
    }
    // Activation has to precede ArrangePanels, which skips inactive rows; the other way round the
    // new row would get no position and add no height.
    object->SetActive(true);
    list.push_back(view);
    ArrangePanels();
    return view;
}

void ExpeditionsScreen::ArrangePanels() {
    if (!_panelsRoot)
        return;
    // Rows stack from the content's top in their sibling (expedition) order; the content is as
    // tall as its rows, so the scroll knows how far it can go.
    float top = kRowSpacing;
    // Walks the children instead of the two row lists, because normal and boss rows are
    // interleaved here and neither list alone knows the combined order.
    for (int i = 0; i < _panelsRoot->ChildCount(); ++i) {
        auto* row = dynamic_cast<Engine::RectTransform*>(_panelsRoot->GetChild(i));
        if (!row || !row->GetGameObject()->ActiveSelf())
            continue;
        // With anchors and pivot at the top centre, the anchored y is simply minus the distance
        // from the content's top to the row's top edge.
        row->SetAnchorMin({0.5f, 1.0f});
        row->SetAnchorMax({0.5f, 1.0f});
        row->SetPivot({0.5f, 1.0f});
        row->SetAnchoredPosition({0.0f, -top});
        // Two rows 100 high with spacing 16: the first sits at -16 and top becomes 132, the second
        // at -132 and top becomes 248, which is the content height with a gap at both ends. With
        // no rows the height is 16.
        top += row->SizeDelta().y + kRowSpacing;
    }
    glm::vec2 size = _panelsRoot->SizeDelta();
    size.y = top;
    _panelsRoot->SetSizeDelta(size);
}

ExpeditionsPanelView* ExpeditionsScreen::CreateExpeditionPanel() { return Create(_panelsPool, _panels); }
ExpeditionsPanelView* ExpeditionsScreen::CreateBossExpeditionPanel() { return Create(_bossPanelsPool, _bossPanels); }

// Ends the scroll first, since its completion callback points at a row that is about to be pooled.
// Each list goes back to its own pool, and the final layout recomputes the content height.
void ExpeditionsScreen::ClearExpeditionPanels() {
    _scroll.Kill();
    if (_panelsPool)
        for (ExpeditionsPanelView* view : _panels)
            _panelsPool->Push(view->GetGameObject());
    if (_bossPanelsPool)
        for (ExpeditionsPanelView* view : _bossPanels)
            _bossPanelsPool->Push(view->GetGameObject());
    _panels.clear();
    _bossPanels.clear();
    ArrangePanels();
}

std::string ExpeditionsScreen::PanelTemplateName(bool boss) const {
    auto* pool = boss ? _bossPanelsPool : _panelsPool;
    return pool ? pool->GetGameObject()->Path() : std::string("(no pool)");
}

// Caps the offset at the end of the content. With contentY 300, targetY -64 and height 100 the raw
// offset is 300 - (-64 + 50) = 314; a maxScroll of 500 leaves 314, a maxScroll of 200 gives 200.
std::optional<float> ExpeditionsScreen::ScrollY(float contentY, float targetY, float targetHeight, float maxScroll) {
    if (maxScroll <= 0.0f)
        return std::nullopt;
    return std::min(maxScroll, contentY - (targetY + targetHeight * 0.5f));
}

void ExpeditionsScreen::MoveScrollToTarget(Engine::RectTransform* target, std::function<void()> onComplete) {
    _scroll.Kill();
    // The tween reads its start value from the content's current position, so this jump makes the
    // scroll run from the top, not from wherever an earlier one ended.
    if (_scrollRect)
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
    if (!target)
        return;
    Engine::RectTransform* content = _scrollRect ? _scrollRect->Content() : nullptr;
    auto* view = _scrollRect ? dynamic_cast<Engine::RectTransform*>(_scrollRect->GetGameObject()->GetTransform()) : nullptr;
    // Without the parts needed to measure there is nothing to animate, yet the callback still runs
    // so the caller's highlight is not lost.
    if (!content || !view) {
        if (onComplete)
            onComplete();
        return;
    }
    // Both points are converted to the view's local space, so their difference can be compared
    // with the rect heights used below.
    const float contentY = view->InverseTransformPoint(content->Position()).y;
    const float targetY = view->InverseTransformPoint(target->Position()).y;
    const std::optional<float> y =
        ScrollY(contentY, targetY, target->GetRect().height, content->GetRect().height - view->GetRect().height);
    if (!y) {
        if (onComplete)
            onComplete();
        return;
    }
    _scroll = Engine::Tweens::To([content] { return content->AnchoredPosition(); },
                                 [content](glm::vec2 p) { content->SetAnchoredPosition(p); }, glm::vec2(0.0f, *y),
                                 kScrollDuration)
                  .SetEase(Engine::Ease::InOutQuad)
                  .SetLink(GetGameObject())
                  .OnComplete([done = std::move(onComplete)] {
                      if (done)
                          done();
                  });
}

ExpeditionsScreenPresenter::ExpeditionsScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionsScreenServices services)
    : ScreenPresenterBase(factory), _s(std::move(services)) {
    // Falls back to the raw pointer of the shared service. It stays valid for the rows because the
    // same struct holds the shared_ptr.
    if (!_s.Panel.Expeditions)
        _s.Panel.Expeditions = _s.Expeditions.get();
}

ExpeditionsScreenPresenter::~ExpeditionsScreenPresenter() {
    _expeditionPanelPresenters.clear();
    if (_disposable)
        _disposable->Dispose();
}

// Keeps its own copy of the id, so the caller's may go away. A null id clears the stored one, and
// the next run then throws.
void ExpeditionsScreenPresenter::SetExpeditionId(const Persistence::PersistenceId* id, std::string pickupId) {
    _expeditionsId = id ? std::optional<Persistence::PersistenceId>(*id) : std::nullopt;
    _pickupId = std::move(pickupId);
}

int ExpeditionsScreenPresenter::FocusRow(const std::vector<ExpeditionInfo>& expeditions, const std::string& pickupId) {
    if (!pickupId.empty()) {
        // The search does not stop at a match, so with rows 1 and 3 both listing the pickup the
        // result is 3. If no row lists it, the result stays -1; there is no fallback to the state
        // rule below.
        int row = -1;
        for (std::size_t i = 0; i < expeditions.size(); ++i) {
            const auto& pickups = expeditions[i].Config.Quest.Pickups;
            if (pickups && std::any_of(pickups->begin(), pickups->end(), [&](const auto& r) { return r.Name == pickupId; }))
                row = static_cast<int>(i);
        }
        return row;
    }
    // States Completed, Completed, Unlocked, Locked give row 2; four Completed rows give 3; an
    // empty list gives -1.
    for (std::size_t i = 0; i < expeditions.size(); ++i)
        if (expeditions[i].State != ExpeditionState::Completed)
            return static_cast<int>(i);
    return expeditions.empty() ? -1 : static_cast<int>(expeditions.size()) - 1;
}

void ExpeditionsScreenPresenter::OnRun(Engine::CancellationToken) {
    if (!_expeditionsId)
        throw Engine::InvalidOperationException("expeditions id not found");
    // A fresh bag per run collects the input block, the counter subscriptions and the enter
    // clicks, so OnStop can end them in one step.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (_s.PlayerInput)
        _disposable->Add(_s.PlayerInput->BlockInput());
    if (_s.SetIndicatorsVisible)
        _s.SetIndicatorsVisible(false);

    ExpeditionsFlow* flow = _s.Expeditions ? _s.Expeditions->GetExpeditionsFlow(*_expeditionsId) : nullptr;
    if (!flow)
        throw Engine::InvalidOperationException("No expedition entry has the id " + _expeditionsId->GetGuid().ToString());
    std::vector<ExpeditionInfo>& expeditions = flow->GetExpeditions();

    // One id per row: a repeated localized key must not let one row take another's advert.
    _runtimeScriptableIds.clear();
    for (std::size_t i = 0; i < expeditions.size(); ++i) {
        Core::ScriptableId id;
        id.GenerateNewGuid();
        _runtimeScriptableIds.push_back(id);
    }

    ExpeditionsScreen* screen = Screen();
    screen->Init();
    if (const ExpeditionsConfig* config = flow->GetExpeditionsConfig())
        for (const std::string& name : config->Consumables) {
            ConsumablesAmountPanel* slot = screen->AddConsumablePanel();
            if (!slot) {
                Engine::Log::Error("[Expeditions] The expeditions screen has too few counter slots for '{}'", name);
                // Further names would fail the same way, so one error is logged and the rest of
                // the list is skipped.
                break;
            }
            const Consumables::ConsumableData* data = _s.Panel.ConsumablesData ? _s.Panel.ConsumablesData->GetData(name) : nullptr;
            if (!data)
                continue;
            slot->SetIcon(data->Sprite());
            if (_s.Panel.Consumables)
                _disposable->Add(_s.Panel.Consumables->GetAmountProp(*data->Id()).Subscribe(
                    [slot](const int& amount) { slot->SetAmount(amount); }));
        }
    // Asked for after the consumables, so it gets the next slot towards the front: with four slots
    // and three consumables, those take 3, 2 and 1, and power takes 0. The amount is read once
    // here and not subscribed to.
    if (ConsumablesAmountPanel* power = screen->AddConsumablePanel()) {
        power->SetIcon(_s.Panel.CombatPowerSprite);
        power->SetAmount(_s.Panel.CombatPower ? _s.Panel.CombatPower->Value() : 0);
    }

    // Rows kept alive from the previous stop can be released now, as a new run is no longer inside
    // their callbacks.
    _retiredPresenters.clear();
    _expeditionPanelPresenters.clear();
    for (std::size_t i = 0; i < expeditions.size(); ++i) {
        // The boss flag picks the pool, but both kinds go through the same loop, so the presenter
        // index always equals the expedition index that FocusRow returns.
        const bool boss = expeditions[i].Config.Quest.IsBossLevel;
        ExpeditionsPanelView* view = boss ? screen->CreateBossExpeditionPanel() : screen->CreateExpeditionPanel();
        _expeditionPanelPresenters.push_back(std::make_unique<ExpeditionsPanelPresenter>(
            static_cast<int>(i), *view, expeditions[i], _s.Panel, [this] { Stop(); }, _runtimeScriptableIds[i],
            screen->PanelTemplateName(boss)));
    }
    const ScreenOpenType openType = screen->GetScreenOpenType();
    for (auto& row : _expeditionPanelPresenters) {
        row->Run(*_expeditionsId, openType);
        _disposable->Add(row->OnEnterButtonClickAsObservable().Subscribe(
            [screen](const Engine::Unit&) { screen->ScreenAction(kEnterAction); }));
    }

    // Reset before the early returns, so a cheat opening or a run without a matching row does not
    // report the previous run's focus.
    _focusIndex = -1;
    if (openType == ScreenOpenType::Cheat)
        return;
    const int focus = FocusRow(expeditions, _pickupId);
    if (focus < 0)
        return;
    _focusIndex = focus;
    ExpeditionsPanelView& view = _expeditionPanelPresenters[static_cast<std::size_t>(focus)]->View();
    auto* rect = dynamic_cast<Engine::RectTransform*>(view.GetGameObject()->GetTransform());
    ExpeditionsPanelView* target = &view;
    screen->MoveScrollToTarget(rect, [target] { target->Higlight(); });
}

void ExpeditionsScreenPresenter::OnStop() {
    for (auto& row : _expeditionPanelPresenters)
        row->Stop();
    if (ExpeditionsScreen* screen = Screen()) {
        screen->ClearConsumablePanels();
        screen->ClearExpeditionPanels();
    }
    // The selection screen under this one shows them again when it stops; alone, this one does.
    if (_s.SetIndicatorsVisible)
        _s.SetIndicatorsVisible(_s.SelectionRunning && _s.SelectionRunning() ? false : true);
    // Moving the bag out leaves the member null before Dispose runs, so a stop triggered from
    // within the disposal would find nothing to dispose twice.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    // A row may be stopping the list from inside its own callback: it lives until the next run.
    _retiredPresenters = std::move(_expeditionPanelPresenters);
    _expeditionPanelPresenters.clear();
    _expeditionsId.reset();
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
