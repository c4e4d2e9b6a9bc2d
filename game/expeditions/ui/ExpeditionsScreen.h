#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/tween/Tween.h"
#include "game/core/ids/ScriptableId.h"
#include "game/expeditions/ui/ExpeditionsPanelPresenter.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace Engine
namespace Tarnvale::Pools {
class InjectingSceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
class IPlayerInputBlocker;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Expeditions::Ui {

class ExpeditionsPanelView;

/// The list of one group entry's expeditions, with counters of its consumables and the combat
/// power above the rows.
class ExpeditionsScreen : public Gameplay::Ui::ScreenBase {
public:
    static constexpr float kScrollDuration = 1.0f;
    static constexpr float kRowSpacing = 16.0f;

    ExpeditionsScreen() = default;
    ExpeditionsScreen(const ExpeditionsScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::Expeditions; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    void Init();
    /// The last hidden counter slot in child order, shown; null when all are taken.
    Gameplay::Ui::ConsumablesAmountPanel* AddConsumablePanel();
    void ClearConsumablePanels();
    ExpeditionsPanelView* CreateExpeditionPanel();
    ExpeditionsPanelView* CreateBossExpeditionPanel();
    void ClearExpeditionPanels();
    /// Scrolls so the target row shows; `onComplete` once it is there (at once when the content
    /// fits the view). Without a target: back to the top, no `onComplete`.
    void MoveScrollToTarget(Engine::RectTransform* target, std::function<void()> onComplete);

    /// Where the content goes for a target: min(maxScroll, cY - (tY + tH / 2)); none when the
    /// content fits the view (maxScroll at most 0).
    static std::optional<float> ScrollY(float contentY, float targetY, float targetHeight, float maxScroll);

    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::ScrollRect* ScrollRect() const { return _scrollRect; }
    const std::vector<ExpeditionsPanelView*>& Panels() const { return _panels; }
    const std::vector<ExpeditionsPanelView*>& BossPanels() const { return _bossPanels; }
    const std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& ConsumablePanels() const { return _consumablePanels; }
    /// The row template names of the two pools, for errors about their slots.
    std::string PanelTemplateName(bool boss) const;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsScreen>& Fields();

protected:
    void OnDestroy() override;

private:
    void ArrangePanels();
    ExpeditionsPanelView* Create(Pools::InjectingSceneObjectPoolBehaviour* pool, std::vector<ExpeditionsPanelView*>& list);

    Engine::Button* _backgroundButton = nullptr;
    Engine::Transform* _consumablePanelsRoot = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::RectTransform* _panelsRoot = nullptr;
    Pools::InjectingSceneObjectPoolBehaviour* _panelsPool = nullptr;
    Pools::InjectingSceneObjectPoolBehaviour* _bossPanelsPool = nullptr;
    Localization::DynamicLocalizedField _titleText;

    bool _consumablesCollected = false;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _consumablePanels;
    std::vector<ExpeditionsPanelView*> _panels;
    std::vector<ExpeditionsPanelView*> _bossPanels;
    Engine::Tween _scroll;
};

/// What the list screen needs beyond the rows' services.
struct ExpeditionsScreenServices {
    ExpeditionsPanelServices Panel;
    std::shared_ptr<ExpeditionsService> Expeditions;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    /// Shows or hides the off-screen indicators.
    std::function<void(bool)> SetIndicatorsVisible;
    /// Whether the group selection screen runs under this one (it brings the indicators back).
    std::function<bool()> SelectionRunning;
};

/// Runs the list of one entry, named by SetExpeditionId before each run.
class ExpeditionsScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionsScreen> {
public:
    static constexpr const char* kEnterAction = "enter";

    ExpeditionsScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionsScreenServices services);
    ~ExpeditionsScreenPresenter() override;

    void SetExpeditionId(const Persistence::PersistenceId* id, std::string pickupId);
    const std::vector<std::unique_ptr<ExpeditionsPanelPresenter>>& ExpeditionsPanelPresenters() const {
        return _expeditionPanelPresenters;
    }
    /// The row scrolled to and highlighted by the last run; -1 when none.
    int FocusIndex() const { return _focusIndex; }

    /// The row an opening looks at: with a pickup, the last row listing it (-1 when none);
    /// otherwise the first not Completed, or the last when all are.
    static int FocusRow(const std::vector<ExpeditionInfo>& expeditions, const std::string& pickupId);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    ExpeditionsScreenServices _s;
    std::optional<Persistence::PersistenceId> _expeditionsId;
    std::string _pickupId;
    std::vector<Core::ScriptableId> _runtimeScriptableIds;
    std::vector<std::unique_ptr<ExpeditionsPanelPresenter>> _expeditionPanelPresenters;
    std::vector<std::unique_ptr<ExpeditionsPanelPresenter>> _retiredPresenters;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    int _focusIndex = -1;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
