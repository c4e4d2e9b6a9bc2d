#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablePersistenceId;
class ConsumablesData;
struct RewardAmountConfig;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponAttackTarget;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
class UIItemInfoWithCheckMark;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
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

/// One required-item panel of the task screen: what the shown goal still needs, as rows of
/// consumables, a countdown and a completed mark. The task screen's presenter initialises it once
/// and runs it for each task it shows; main thread only. The panel owns its rows' subscriptions
/// and gives its rows back to its pool at Hide.
class TutorialScreenRequiredItem : public Engine::Component {
public:
    /// Height of a world arrow above a building.
    static constexpr int UI_ARROW_OFFSET_BUILDING_Y = 8;
    /// Seconds a row's world arrow stays up.
    static constexpr int UI_ARROW_SHOW_TIME = 2;

    /// One shown row: its view, its consumable and whether the refresh has seen it done.
    struct ItemInfo {
        Ui::UIItemInfoWithCheckMark* UIItem = nullptr;
        std::shared_ptr<Consumables::ConsumablePersistenceId> Id;
        bool Completed = false;
    };

    TutorialScreenRequiredItem() = default;
    /// The authored fields only; a copy has no rows and no run.
    TutorialScreenRequiredItem(const TutorialScreenRequiredItem& other);
    ~TutorialScreenRequiredItem() override;

    /// Once, by the presenter: keeps the shared values, then resolves the panel's own services.
    void Init(Utils::Tutorial::TutorialFlow& flow, TutorialScreenFocus& screenFocus,
              std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Combat::WeaponsData> weaponsData,
              std::shared_ptr<IHighlightInfoComponent> highlightInfoComponent);
    bool IsInitialised() const { return _flow != nullptr; }

    /// Shows the panel for a task; the price flow may be null.
    virtual void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) = 0;
    /// Stops everything the panel started and clears its rows.
    virtual void Hide() = 0;
    /// The panel has reached its completed state since its last Hide.
    virtual bool IsCompleted() const { return _isCompleted; }

    Engine::GameObject* Root() const { return _root; }
    Engine::Button* Button() const { return _button; }
    const std::vector<ItemInfo>& Items() const { return _items; }

    /// The nearest live attack target that a weapon the player holds can damage and that drops the
    /// named consumable; null without one. Read on a row click only.
    Combat::WeaponAttackTarget* GetWeaponAttackTarget(const std::string& consumableName);
    /// A world arrow over `target` for UI_ARROW_SHOW_TIME scaled seconds, also after the panel hides;
    /// a level switch ends it early. Callers start it without awaiting it.
    Engine::Task<> ShowArrowTargetAsync(Engine::Transform* target, int arrowOffset);

    /// What one input still lacks for `taskAmount` results: the results still missing (`have` of
    /// them held) times the input per craft over the results per craft, truncated, less the
    /// input held; never below 0.
    static int MissingInput(int taskAmount, int have, int entryAmount, int resultAmount, int stock);

    /// Authoring, for panels made by code.
    void SetParts(Engine::GameObject* root, Engine::Button* button) {
        _root = root;
        _button = button;
    }
    void SetRows(Engine::GameObject* group, Pools::SceneObjectPoolBehaviour* pool) {
        _consumablesGroup = group;
        _pool = pool;
    }
    void SetPanels(Ui::TimeProgressPanel* timeProgressPanel, Engine::GameObject* completedPanel) {
        _timeProgressPanel = timeProgressPanel;
        _completedPanel = completedPanel;
    }
    /// The catalogue the rows read; Init resolves it from the runner.
    void SetCatalogue(std::shared_ptr<Consumables::ConsumablesData> data) { _consumablesData = std::move(data); }
    Ui::TimeProgressPanel* TimeProgress() const { return _timeProgressPanel; }
    Engine::GameObject* CompletedPanel() const { return _completedPanel; }
    static const Engine::FieldList<TutorialScreenRequiredItem>& Fields();

protected:
    virtual void OnInit() = 0;
    /// A row of the consumable was clicked.
    virtual void OnItemClick(const Consumables::ConsumableData&) {}
    /// A row was made for `entry` (its definition may be null); subscriptions go to ItemDisposable().
    virtual void OnItemAdded(Ui::UIItemInfoWithCheckMark&, const Consumables::ConsumableData*,
                             const Consumables::RewardAmountConfig&) {}
    /// The run's token (none before the first run).
    Engine::CancellationToken RunToken() const { return _cts ? _cts->Token() : Engine::CancellationToken(); }
    Engine::CompositeDisposable& ItemDisposable() { return *_itemDisposable; }
    /// A pop of the consumable's icon over the world object that owns `target`'s attack target,
    /// and a camera focus on it; false without an attack target.
    bool FocusAttackTarget(const Consumables::ConsumableData& data, bool withIcon);
    /// A row's amount, or its check mark in place of amount and button.
    static void ShowItemState(Ui::UIItemInfoWithCheckMark& view, bool done, int amount);

    /// Where a craft or trade row points when no attack target drops its consumable, fixed when
    /// the row is made: the craft building of the consumable, else the car of the expedition that
    /// finds it.
    struct ItemSource {
        const Consumables::ConsumableData* Data = nullptr;
        Engine::Transform* CraftBuilding = nullptr;
        Engine::Transform* ExpeditionCar = nullptr;
    };
    ItemSource FindItemSource(const Consumables::ConsumableData& data, const Expeditions::ExpeditionsService* expeditions) const;
    /// The camera to the row's source; a resource icon pops over a flashable target (only over an
    /// attack target unless `iconOverAnyTarget`).
    void FocusItemSource(const Consumables::ConsumableData& data, const std::vector<ItemSource>& sources, bool iconOverAnyTarget);
    /// Every row worked out anew against `price`, `have` results held; InvalidOperationException
    /// "config not found" for a row without its entry.
    void RefreshTaskItems(const std::vector<Consumables::RewardAmountConfig>& price, int taskAmount, int have,
                          int resultAmount, Consumables::ConsumablesService& consumables);

    /// Rows for `price` in its order, from the pool under the group, each with its amount holder
    /// shown, its check mark off and its icon set; an entry whose pooled object lacks the row view
    /// has no row. ClearItems first.
    void SetItems(const std::vector<Consumables::RewardAmountConfig>& price);
    /// Gives every row back to the pool and ends the rows' click subscriptions.
    void ClearItems();
    /// Shows the group of rows and lays them out once it turns visible (rows join it from the pool
    /// while it may be hidden).
    void ShowRows();
    void RowsActive(bool active);
    /// Lays the rows out side by side (once they are made or shown, not every frame).
    void LayoutRows();
    /// The countdown of a timer: `left` of `duration` seconds, filling as time passes.
    void SetTime(float left, float duration);
    void TimeProgressActive(bool active);
    void CompletedActive(bool active);
    /// The countdown gives way to the completed mark, and the panel counts as completed.
    void ShowCompleted();
    /// Ends the run (rows, subscriptions, loop), hides the countdown and the completed mark, and
    /// the panel no longer counts as completed.
    void EndRun();
    /// EndRun, and the root and the rows hidden too.
    void HideAll();
    /// The camera to an attack target that drops the consumable (its icon popping over it), else
    /// to its craft building with a world arrow over it for UI_ARROW_SHOW_TIME.
    void FocusAttackTargetOrCraftBuilding(const Consumables::ConsumableData& data);
    /// A new bag for the run's subscriptions, the old one disposed.
    Engine::CompositeDisposable& RenewDisposable();
    void DisposeDisposable();
    /// A new source for the run's loop; the old one is cancelled first when `cancelOld` (Hide always cancels it).
    Engine::CancellationToken RenewCts(bool cancelOld);
    void CancelCts();
    /// The row's check mark in place of its amount and button.
    static void CompleteItem(ItemInfo& item);
    /// The first craft building whose result is the named consumable, or null.
    Engine::Transform* FindCraftBuilding(const std::string& consumableName) const;

    Utils::Tutorial::TutorialFlow* Flow() const { return _flow; }
    TutorialScreenFocus* ScreenFocus() const { return _screenFocus; }
    World::WorldObjectsService* World() const { return _world.get(); }
    IHighlightInfoComponent* HighlightInfoComponent() const { return _highlightInfoComponent.get(); }
    const std::shared_ptr<IHighlightInfoComponent>& HighlightInfoComponentShared() const { return _highlightInfoComponent; }
    const std::shared_ptr<Combat::WeaponsData>& WeaponsData() const { return _weaponsData; }
    const Consumables::ConsumablesData* ConsumablesData() const { return _consumablesData.get(); }
    Engine::GameObject* ConsumablesGroup() const { return _consumablesGroup; }
    std::vector<ItemInfo>& ItemsList() { return _items; }

    Engine::GameObject* _consumablesGroup = nullptr;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    Engine::GameObject* _completedPanel = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _isCompleted = false;

private:
    Engine::GameObject* _root = nullptr;
    Engine::Button* _button = nullptr;
    Utils::Tutorial::TutorialFlow* _flow = nullptr;
    TutorialScreenFocus* _screenFocus = nullptr;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
    std::shared_ptr<IHighlightInfoComponent> _highlightInfoComponent;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::vector<ItemInfo> _items;
    std::unique_ptr<Engine::CompositeDisposable> _itemDisposable;
};

} // namespace Tarnvale::Gameplay::Tutorial
