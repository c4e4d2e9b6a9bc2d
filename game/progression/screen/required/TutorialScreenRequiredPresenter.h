#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/RequiredItemType.h"

namespace Tarnvale::Gameplay::Combat {
class WeaponsData;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Tutorial {

class IHighlightInfoComponent;
class ITutorialInfo;
class ITutorialUnlockPriceFlow;
class TutorialScreenFocus;
class TutorialScreenRequiredItem;

/// The task screen's required-item panels: it initialises the seven once and runs the one the
/// shown task's RequiredItemType names, after the player exists. The screen's Show runs it and its
/// Hide ends it; the screen focus switches the current panel's button. A panel left out of the
/// screen's authoring is never current. Main thread only.
class TutorialScreenRequiredPresenter {
public:
    TutorialScreenRequiredPresenter() = default;
    /// The authored panel references only; a copy has no current panel and no run.
    TutorialScreenRequiredPresenter(const TutorialScreenRequiredPresenter& other);
    TutorialScreenRequiredPresenter& operator=(const TutorialScreenRequiredPresenter&) = delete;
    ~TutorialScreenRequiredPresenter();

    /// Once per level run, after the screen focus is made: resolves the shared services from the
    /// runner and initialises every authored panel.
    void Init(Utils::Tutorial::TutorialFlow& flow, TutorialScreenFocus& screenFocus);
    /// Returns at once; the task's panel becomes current now and shows once a player exists. A
    /// type outside the enumeration fails the (unawaited) run with ArgumentOutOfRangeException.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow);
    /// Ends the current panel (and a wait for the player); nothing without one.
    void Hide();
    /// The current panel's button interactable flag; nothing without a current panel.
    void RequiredItemsButtonActive(bool active);
    bool RequiredIsActive() const { return _currentRequiredItem != nullptr; }
    bool RequiredIsCompleted() const;
    TutorialScreenRequiredItem* Current() const { return _currentRequiredItem; }

    /// The panel of a type (null for None or one not authored); ArgumentOutOfRangeException
    /// outside the enumeration.
    TutorialScreenRequiredItem* Panel(RequiredItemType type) const;
    /// Authoring, for screens made by code.
    void SetPanel(RequiredItemType type, TutorialScreenRequiredItem* panel);
    static const Engine::FieldList<TutorialScreenRequiredPresenter>& Fields();

private:
    Engine::Task<> RunAsync(ITutorialInfo* tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow,
                            Engine::CancellationToken ct);
    TutorialScreenRequiredItem** Slot(RequiredItemType type);

    TutorialScreenRequiredItem* _requiredWeapon = nullptr;
    TutorialScreenRequiredItem* _requiredConsumables = nullptr;
    TutorialScreenRequiredItem* _requiredCraft = nullptr;
    TutorialScreenRequiredItem* _requiredUpgrade = nullptr;
    TutorialScreenRequiredItem* _requiredUnlock = nullptr;
    TutorialScreenRequiredItem* _requiredTrade = nullptr;
    TutorialScreenRequiredItem* _requiredExpedition = nullptr;
    TutorialScreenRequiredItem* _currentRequiredItem = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
    std::shared_ptr<IHighlightInfoComponent> _highlightInfoComponent;
};

} // namespace Tarnvale::Gameplay::Tutorial
