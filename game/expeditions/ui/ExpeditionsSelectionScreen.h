#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/expeditions/ExpeditionState.h"
#include "game/expeditions/ui/ExpeditionsScreen.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class AmountProgressPanel;
}

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsFlow;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// One tile of the group selection: an entry's title, icon and progress, locked or completed.
class ExpeditionsSelectionPanel : public Engine::Component {
public:
    ExpeditionsSelectionPanel() = default;
    ExpeditionsSelectionPanel(const ExpeditionsSelectionPanel& other);

    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    void Init();
    void SetTitle(Localization::DynamicLocalizationBinding* binding, const std::string& fallback);
    void SetIcon(const std::string& sprite);
    void SetAmount(int amount, int max);
    /// A value outside the three changes nothing.
    void SetState(ExpeditionState state);

    Engine::Button* Button() const { return _button; }
    Engine::Transform* Locked() const { return _locked; }
    Engine::Transform* Completed() const { return _completed; }
    Gameplay::Ui::AmountProgressPanel* Progress() const { return _amountProgressPanel; }
    int Amount() const { return _amount; }
    int Max() const { return _max; }
    std::optional<ExpeditionState> State() const { return _state; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsSelectionPanel>& Fields();

private:
    Engine::Text* _titleLabel = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Image* _icon = nullptr;
    Gameplay::Ui::AmountProgressPanel* _amountProgressPanel = nullptr;
    Engine::Transform* _locked = nullptr;
    Engine::Transform* _completed = nullptr;
    Localization::DynamicLocalizedField _lockedField;
    Localization::DynamicLocalizationBinding _titleBinding;
    int _amount = 0;
    int _max = 0;
    std::optional<ExpeditionState> _state;
};

/// The entries of one expedition group as tiles.
class ExpeditionsSelectionScreen : public Gameplay::Ui::ScreenBase {
public:
    static constexpr float kTileSpacing = 24.0f;

    ExpeditionsSelectionScreen() = default;
    ExpeditionsSelectionScreen(const ExpeditionsSelectionScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::ExpeditionsSelection; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    void Init();
    ExpeditionsSelectionPanel* CreateExpeditionSelectionPanelPanel();
    void Clear();
    const std::vector<ExpeditionsSelectionPanel*>& Panels() const { return _panels; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsSelectionScreen>& Fields();

private:
    void ArrangePanels();

    Engine::RectTransform* _panelsRoot = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Pools::InjectingSceneObjectPoolBehaviour* _panelsPool = nullptr;
    Localization::DynamicLocalizedField _titleField;
    std::vector<ExpeditionsSelectionPanel*> _panels;
};

/// What the selection screen needs beyond the list's services.
struct ExpeditionsSelectionServices {
    ExpeditionsScreenServices List;
    /// Whether the group's expeditions building is Unlocked now.
    std::function<bool(const std::string& groupName)> BuildingUnlocked;
};

/// Runs the group selection of the group named by SetInfo, and opens an entry's list.
class ExpeditionsSelectionScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionsSelectionScreen> {
public:
    ExpeditionsSelectionScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionsSelectionServices services);
    ~ExpeditionsSelectionScreenPresenter() override;

    /// The group for the next run, and the pickup to look for: its consumable's name, or none
    /// without a pickup (a plain opening never jumps to an earlier opening's pickup).
    void SetInfo(const Consumables::ConsumablePersistenceId* pickupId, std::string infoName);
    void BlockWithTutorial(bool block) { _blockWithTutorial = block; }
    /// Opens the list of the entry `id`, ending the list's earlier run.
    void RunExpeditionsScreen(Gameplay::Ui::ScreenOpenType openType, std::string pickupName,
                              const Persistence::PersistenceId& id);

    const std::vector<ExpeditionsSelectionPanel*>& SelectionPanels() const { return _selectionPanels; }
    /// Null before the first opening of a list.
    Expeditions::Ui::ExpeditionsScreenPresenter* ExpeditionsScreenPresenter() const { return _expeditionsScreenPresenter.get(); }
    const std::string& InfoName() const { return _infoName; }
    const std::string& PickupName() const { return _pickupName; }

    /// An entry's tile state: Completed with every expedition done; Unlocked when open (the first
    /// entry, no requirement, or its requirement consumable held) or under Cheat; else Locked.
    static ExpeditionState TileState(int completedIndex, int count, bool open, Gameplay::Ui::ScreenOpenType openType);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    ExpeditionsSelectionServices _s;
    std::vector<ExpeditionsSelectionPanel*> _selectionPanels;
    std::unique_ptr<Expeditions::Ui::ExpeditionsScreenPresenter> _expeditionsScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _expeditionsCts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::string _infoName;
    std::string _pickupName;
    bool _blockWithTutorial = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
