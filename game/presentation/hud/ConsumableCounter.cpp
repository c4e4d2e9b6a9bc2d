/*
 * Keeps one pooled view per shown consumable and matches its number, place and visibility to the
 * live amounts. The order of `_counters` drives the lists: counters marked hard come first,
 * regular ones after, and the refresh walks them in that order to decide which regular ones show.
 * An amount change first reorders and refreshes the lists, then writes the number unless flying
 * icons hold it back, in which case their arrivals write it. `Init` must come before `Run`, and
 * `Clear` undoes what `Run` built.
 */
#include "game/presentation/hud/ConsumableCounter.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Hud {

Engine::Observable<Engine::Unit> CountersInfo::OnButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(CountersButton);
}

// The flag is shared with pending fly toasts, so a toast that lands after destruction reads false
// and leaves the dead object alone. Pooled views are not returned here; only `Clear` does that.
ConsumableCounter::~ConsumableCounter() {
    *_alive = false;
    if (_disposable)
        _disposable->Dispose();
}

void ConsumableCounter::Init(IHudConsumables* consumables, Toasts::ToastsService* toasts) {
    _consumables = consumables;
    _toasts = toasts;
}

// Builds the counters before wiring the toggles, so a click finds a filled list. Counters are
// appended, so a second run needs a `Clear` in between.
void ConsumableCounter::Run() {
    if (!_consumables)
        throw Engine::InvalidOperationException("The consumable counters run before Init.");
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (_parts.ShortCountersInfo.CountersParent)
        _parts.ShortCountersInfo.CountersParent->GetGameObject()->SetActive(true);
    BuildCounters();
    _disposable->Add(_parts.ShortCountersInfo.OnButtonClickAsObservable().Subscribe(
        [this](const Engine::Unit&) { SetAllCountersState(true); }));
    _disposable->Add(_parts.AllCountersInfo.OnButtonClickAsObservable().Subscribe(
        [this](const Engine::Unit&) { SetAllCountersState(false); }));
}

// Collects type by type, which puts the regular counters behind the others, as `FirstRegularIndex`
// expects. Hidden consumables match none of the three types and get no counter.
void ConsumableCounter::BuildCounters() {
    std::vector<const HudConsumableInfo*> collected;
    for (HudConsumableType type : {HudConsumableType::Hard, HudConsumableType::Soft, HudConsumableType::Regular})
        for (const HudConsumableInfo& info : _consumables->Consumables())
            if (info.Type == type)
                collected.push_back(&info);
    for (const HudConsumableInfo* info : collected) {
        const bool regular = info->Type == HudConsumableType::Regular;
        // Soft currency also counts as hard here: it uses the hard pool, parent and view, and
        // stays out of the short and full lists.
        AddCounter(*info, !regular);
        ConsumableCounterView* view = _counters.back().CounterView;
        const auto& amount = _consumables->AmountProperty(info->Id);
        view->SetAmount(amount.Value(), false);
        view->SetIcon(info->IconSprite);
        const Core::Guid id = info->Id;
        // The property replays its value: the first one is what was just shown.
        _disposable->Add(amount.AsObservable().Skip(1).Subscribe(
            [this, id, regular](const int& value) { OnAmountChanged(id, value, regular); }));
    }
    RefreshConsumablesCounter();
    // Layout groups lay their children out only when rebuilt: the hard row is filled once, here.
    if (Engine::Transform* hardParent = _parts.HardConsumableCountersParent)
        if (auto* rect = hardParent->GetGameObject()->GetComponent<Engine::RectTransform>())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void ConsumableCounter::AddCounter(const HudConsumableInfo& info, bool hard) {
    Pools::ISceneObjectPool* pool = hard ? _parts.ConsumableCountersHardPool : _parts.ConsumableCountersPool;
    Engine::Transform* parent = hard ? _parts.HardConsumableCountersParent : _parts.ShortCountersInfo.CountersParent;
    if (!pool)
        throw Engine::InvalidOperationException("The HUD has no counters pool for consumable '" + info.Name + "'.");
    Engine::GameObject* object = pool->Pop(true);
    object->GetTransform()->SetParent(parent, false);
    ConsumableCounterView* view = hard ? object->GetComponentInChildren<ConsumableCounterHardView>(true)
                                       : object->GetComponentInChildren<ConsumableCounterView>(true);
    if (!view) {
        // The object is already popped, so it must go back before the throw; it is not yet in
        // `_counters`, where `Clear` would find it.
        pool->Push(object);
        throw Engine::InvalidOperationException("The counter template for consumable '" + info.Name + "' has no " +
                                                (hard ? "ConsumableCounterHardView." : "ConsumableCounterView."));
    }
    _counters.push_back({info.Id, view, object, hard});
}

// The move comes before the refresh because it tests whether the view was visible until now, and
// the scroll comes after because it measures the rebuilt layout. The number is written last, and
// may be held back while the list still updates.
void ConsumableCounter::OnAmountChanged(const Core::Guid& id, int amount, bool regular) {
    ConsumableCounterView* view = GetConsumableCounter(id);
    if (!view)
        return;
    if (regular) {
        ConsumableCounterSetIndex(id, FirstRegularIndex());
        RefreshConsumablesCounter();
        if (_allCountersState)
            MoveScrollToTarget(view->GetRectTransform());
    }
    if (PassesFlightFilter(id, *view, amount))
        view->SetAmount(amount, true);
}

// With icons in flight only a drop passes. If 10 is shown, a rise to 12 waits for the arrivals,
// but a fall to 7 is written at once.
bool ConsumableCounter::PassesFlightFilter(const Core::Guid& id, ConsumableCounterView& view, int amount) const {
    return FlyingCount(id) == 0 || amount < view.GetAmount();
}

int ConsumableCounter::FlyingCount(const Core::Guid& id) const {
    auto it = _flyingConsumables.find(id);
    return it == _flyingConsumables.end() ? 0 : it->second;
}

int ConsumableCounter::FirstRegularIndex() const {
    return static_cast<int>(std::count_if(_counters.begin(), _counters.end(), [](const CounterInfo& c) { return c.Hard; }));
}

ConsumableCounterView* ConsumableCounter::GetConsumableCounter(const Core::Guid& id) const {
    for (const CounterInfo& counter : _counters)
        if (counter.Id == id)
            return counter.CounterView;
    return nullptr;
}

// Both an unknown id and a regular counter end in the throw, as the cast yields null for each.
ConsumableCounterHardView* ConsumableCounter::GetConsumableHardCounter(const Core::Guid& id) const {
    auto* view = dynamic_cast<ConsumableCounterHardView*>(GetConsumableCounter(id));
    if (!view)
        throw Engine::KeyNotFoundException("counter is not found");
    return view;
}

Engine::Task<> ConsumableCounter::ShowConsumableFlyToastAsync(const Core::Guid& id, glm::vec3 toastPosition,
                                                              glm::vec3 toastEndPosition) {
    if (!_consumables || !_toasts || _consumables->Get(id).Type == HudConsumableType::Hidden)
        co_return;
    // Counted before the yield, so an amount rise during the wait is already held back by the
    // flight filter.
    ++_flyingConsumables[id];
    const std::shared_ptr<bool> alive = _alive;
    co_await Engine::Yield();
    if (!*alive)
        co_return;
    _toasts->ShowConsumableFlyToast(id, toastPosition, toastEndPosition, [this, alive, id] {
        if (*alive)
            OnArrival(id);
    });
}

void ConsumableCounter::OnArrival(const Core::Guid& id) {
    // Each consumable keeps its own flights: an arrival of one never settles another's counter.
    auto it = _flyingConsumables.find(id);
    // After `Clear` the flights are forgotten, so a late arrival finds no entry and changes
    // nothing.
    if (it == _flyingConsumables.end() || it->second == 0)
        return;
    const bool last = --it->second == 0;
    if (last)
        _flyingConsumables.erase(it);
    ConsumableCounterView* view = GetConsumableCounter(id);
    if (!view)
        return;
    // The last arrival lands on the real amount, whatever was shown before. With 10 shown, an
    // amount of 13 and two icons, the first arrival shows 11 and the second 12 + 1 = 13.
    const int shown = last ? Amount(id) - 1 : view->GetAmount();
    view->SetAmount(shown + 1, true);
}

// Reads the live amount, which can be ahead of the number on the view while icons fly.
int ConsumableCounter::Amount(const Core::Guid& id) const { return _consumables->AmountProperty(id).Value(); }

void ConsumableCounter::SetAllCountersState(bool state) {
    _allCountersState = state;
    RefreshConsumablesCounter();
}

// Moves the regular counters under the active list's parent and picks the visible ones. With a
// limit of 3 and five amounts above 0, the short list shows the first three in `_counters` order
// and its expand button; the full list shows all five.
void ConsumableCounter::RefreshConsumablesCounter() {
    const CountersInfo& shortList = _parts.ShortCountersInfo;
    const CountersInfo& allList = _parts.AllCountersInfo;
    if (shortList.CountersRoot)
        shortList.CountersRoot->SetActive(!_allCountersState);
    if (allList.CountersRoot)
        allList.CountersRoot->SetActive(_allCountersState);
    const int limit = _consumables->NumberVisibleConsumables();
    Engine::Transform* target = _allCountersState ? allList.CountersParent : shortList.CountersParent;
    if (!_allCountersState && shortList.CountersButton) {
        int positive = 0;
        for (const CounterInfo& counter : _counters)
            if (!counter.Hard && Amount(counter.Id) > 0)
                ++positive;
        shortList.CountersButton->GetGameObject()->SetActive(positive > limit);
    }
    int visible = 0;
    for (const CounterInfo& counter : _counters) {
        if (counter.Hard)
            continue;
        const int amount = Amount(counter.Id);
        Engine::Transform* transform = counter.CounterView->GetGameObject()->GetTransform();
        if (target && transform->Parent() != target)
            transform->SetParent(target, true);
        const bool show = _allCountersState ? amount > 0 : amount >= 1 && visible < limit;
        if (show)
            ++visible;
        counter.CounterView->SetVisible(show);
    }
    if (target)
        if (auto* rect = target->GetGameObject()->GetComponent<Engine::RectTransform>())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// A counter already visible in the short list keeps its place, so the row does not shuffle on each
// change. A hidden one moves to the front: with a limit of 3 and A, B, C shown, a gain of D gives
// D, A, B.
void ConsumableCounter::ConsumableCounterSetIndex(const Core::Guid& id, int index) {
    auto it = std::find_if(_counters.begin(), _counters.end(), [&](const CounterInfo& c) { return c.Id == id; });
    if (it == _counters.end())
        return;
    ConsumableCounterView* view = it->CounterView;
    if (view->IsVisible() && !_allCountersState)
        return;
    // Copied first, because the erase invalidates the iterator.
    CounterInfo info = *it;
    _counters.erase(it);
    _counters.insert(_counters.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(_counters.size())), info);
    if (!view->IsVisible())
        view->GetTransform()->SetAsFirstSibling();
}

// Scrolls to the top first, so both positions are measured from a known start in the scroll rect's
// own space. With content at 200, a target at -340 and 80 high, the offset is 200 - (-300) = 500;
// a range of 400 caps it at 400, the end of the content.
void ConsumableCounter::MoveScrollToTarget(Engine::RectTransform* target) {
    Engine::ScrollRect* scroll = _parts.AllCountersScrollRect;
    if (!_allCountersState || !target || !scroll || !scroll->Content())
        return;
    scroll->SetVerticalNormalizedPosition(1.0f);
    Engine::RectTransform* content = scroll->Content();
    auto* scrollRect = scroll->GetGameObject()->GetComponent<Engine::RectTransform>();
    if (!scrollRect)
        return;
    const float contentY = scrollRect->InverseTransformPoint(content->Position()).y;
    const float targetY = scrollRect->InverseTransformPoint(target->Position()).y;
    const float range = content->GetRect().height - scrollRect->GetRect().height;
    // The content fits completely, so it stays at the top.
    if (range <= 0.0f)
        return;
    const float offset = contentY - (targetY + target->GetRect().height * 0.5f);
    content->SetAnchoredPosition({0.0f, std::min(range, offset)});
}

// Subscriptions end first, so no amount change can reach a view already back in its pool. Without
// an earlier `Run` there is nothing to release.
void ConsumableCounter::Clear() {
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    for (const CounterInfo& counter : _counters) {
        Pools::ISceneObjectPool* pool = counter.Hard ? _parts.ConsumableCountersHardPool : _parts.ConsumableCountersPool;
        if (pool)
            pool->Push(counter.PooledObject);
    }
    _counters.clear();
    _flyingConsumables.clear();
}

} // namespace Tarnvale::Gameplay::Hud
