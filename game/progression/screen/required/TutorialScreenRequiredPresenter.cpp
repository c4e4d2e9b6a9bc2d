/*
 * Drives the panel that matches the shown task's required-item type. Init hands the shared
 * services to each authored panel. Run starts a coroutine that marks the matching panel current,
 * waits until a player object is in the world and only then runs the panel. Hide takes the panel
 * down and cancels a wait that is still going. The current panel and the token source belong to
 * one run, so Init comes before Run and Hide comes between two runs.
 */
#include "game/progression/screen/required/TutorialScreenRequiredPresenter.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

// Lists just the seven panel references; the current panel, the token source and the services are
// set at run time and are not part of the list.
const Engine::FieldList<TutorialScreenRequiredPresenter>& TutorialScreenRequiredPresenter::Fields() {
    using S = TutorialScreenRequiredPresenter;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TutorialScreenRequiredPresenter")
                                                   .Field("_requiredWeapon", &S::_requiredWeapon)
                                                   .Field("_requiredConsumables", &S::_requiredConsumables)
                                                   .Field("_requiredCraft", &S::_requiredCraft)
                                                   .Field("_requiredUpgrade", &S::_requiredUpgrade)
                                                   .Field("_requiredUnlock", &S::_requiredUnlock)
                                                   .Field("_requiredTrade", &S::_requiredTrade)
                                                   .Field("_requiredExpedition", &S::_requiredExpedition);
    return fields;
}

// The services stay null in a copy, so it needs its own Init before Run: the wait for the player
// reads _world.
TutorialScreenRequiredPresenter::TutorialScreenRequiredPresenter(const TutorialScreenRequiredPresenter& other)
    : _requiredWeapon(other._requiredWeapon), _requiredConsumables(other._requiredConsumables),
      _requiredCraft(other._requiredCraft), _requiredUpgrade(other._requiredUpgrade),
      _requiredUnlock(other._requiredUnlock), _requiredTrade(other._requiredTrade),
      _requiredExpedition(other._requiredExpedition) {}

// A run still waiting for the player goes on to use this object, so its token is cancelled here.
// The panels are plain pointers and are not deleted.
TutorialScreenRequiredPresenter::~TutorialScreenRequiredPresenter() {
    if (auto cts = std::move(_cts))
        cts->Cancel();
}

// Gives the address of the member rather than its value, so one switch serves both reading in
// Panel and writing in SetPanel. None has no slot and gives null, which both callers check for.
TutorialScreenRequiredItem** TutorialScreenRequiredPresenter::Slot(RequiredItemType type) {
    switch (type) {
    case RequiredItemType::None:
        return nullptr;
    case RequiredItemType::Weapon:
        return &_requiredWeapon;
    case RequiredItemType::Consumables:
        return &_requiredConsumables;
    case RequiredItemType::Craft:
        return &_requiredCraft;
    case RequiredItemType::Upgrade:
        return &_requiredUpgrade;
    case RequiredItemType::Unlock:
        return &_requiredUnlock;
    case RequiredItemType::Trade:
        return &_requiredTrade;
    case RequiredItemType::Expedition:
        return &_requiredExpedition;
    }
    // Reached only by a value without a case, such as a number cast to the enumeration. With no
    // default label, a compiler can warn when a new enumerator is not handled.
    throw Engine::ArgumentOutOfRangeException("RequiredItemType " + std::to_string(static_cast<int>(type)) +
                                              " names no required-item panel.");
}

TutorialScreenRequiredItem* TutorialScreenRequiredPresenter::Panel(RequiredItemType type) const {
    // The cast only lets a const method reuse Slot; the slot is read here and not written.
    TutorialScreenRequiredItem** slot = const_cast<TutorialScreenRequiredPresenter*>(this)->Slot(type);
    return slot ? *slot : nullptr;
}

// For None this does nothing, and a null panel empties the slot. Set panels before Init, because
// RunAsync passes over one that is not initialised.
void TutorialScreenRequiredPresenter::SetPanel(RequiredItemType type, TutorialScreenRequiredItem* panel) {
    if (TutorialScreenRequiredItem** slot = Slot(type))
        *slot = panel;
}

void TutorialScreenRequiredPresenter::Init(Utils::Tutorial::TutorialFlow& flow, TutorialScreenFocus& screenFocus) {
    // The weapon, consumables, craft, upgrade, trade and unlock panels, then the expedition panel,
    // so a guidance entry of an expedition shows its price too.
    TutorialScreenRequiredItem* const order[] = {_requiredWeapon, _requiredConsumables, _requiredCraft, _requiredUpgrade,
                                                 _requiredTrade,  _requiredUnlock,      _requiredExpedition};
    // A screen without panels (made by code) needs none of the services.
    bool any = false;
    for (TutorialScreenRequiredItem* panel : order)
        any = any || panel;
    if (!any)
        return;
    // These stay null when there are no panels. RunAsync reads _world only after it has found an
    // initialised panel.
    _world = flow.Resolve<World::WorldObjectsService>();
    _weaponsData = flow.Resolve<Combat::WeaponsData>();
    _highlightInfoComponent = flow.Resolve<IHighlightInfoComponent>();
    for (TutorialScreenRequiredItem* panel : order)
        if (panel)
            panel->Init(flow, screenFocus, _world, _weaponsData, _highlightInfoComponent);
}

void TutorialScreenRequiredPresenter::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) {
    // An earlier source is not cancelled here: Hide cancels it, and every Run follows a Hide.
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    // Nobody awaits the task, and it keeps raw pointers to both arguments, so they must stay alive
    // until the wait is over or Hide has cancelled it.
    RunAsync(&tutorialInfo, unlockPriceFlow, _cts->Token()).Forget();
}

Engine::Task<> TutorialScreenRequiredPresenter::RunAsync(ITutorialInfo* tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow,
                                                        Engine::CancellationToken ct) {
    const RequiredItemType type = tutorialInfo->GetRequiredItemType();
    if (type == RequiredItemType::None)
        co_return;
    TutorialScreenRequiredItem* panel = Panel(type);
    if (!panel || !panel->IsInitialised())
        co_return;
    // Set before the wait, so RequiredIsActive is already true during it and Hide has a panel to
    // take down even if no player ever appeared.
    _currentRequiredItem = panel;
    std::shared_ptr<World::WorldObjectsService> world = _world;
    // The lambda holds its own shared pointer, so the service stays alive for as long as the wait
    // polls it.
    auto playerExists = [world] {
        for (World::WorldObjectFlow* object : world->GetObjects())
            if (dynamic_cast<World::IPlayerFlow*>(object))
                return true;
        return false;
    };
    co_await Engine::WaitUntil(playerExists, ct);
    panel->Run(*tutorialInfo, unlockPriceFlow);
    // Comes after the panel's Run, so a panel that throws for an unsuitable task does not get its
    // button switched on.
    RequiredItemsButtonActive(true);
}

void TutorialScreenRequiredPresenter::Hide() {
    if (TutorialScreenRequiredItem* panel = _currentRequiredItem) {
        if (panel->Root())
            panel->Root()->SetActive(false);
        // Must come before _currentRequiredItem is reset, because the call acts on that member and
        // would otherwise do nothing.
        RequiredItemsButtonActive(false);
        panel->Hide();
        _currentRequiredItem = nullptr;
    }
    // Outside the check above, since Run also makes a source for a task of type None or without a
    // usable panel. Moving it out leaves _cts null, so a second Hide finds nothing to cancel.
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
}

void TutorialScreenRequiredPresenter::RequiredItemsButtonActive(bool active) {
    if (_currentRequiredItem && _currentRequiredItem->Button())
        _currentRequiredItem->Button()->SetInteractable(active);
}

// False also when no panel is current; RequiredIsActive tells that case from a panel that is not
// finished.
bool TutorialScreenRequiredPresenter::RequiredIsCompleted() const {
    return _currentRequiredItem && _currentRequiredItem->IsCompleted();
}

} // namespace Tarnvale::Gameplay::Tutorial
