/*
 * Declares the requirement line, the screen that stacks such lines and the presenter that runs the
 * screen. The presenter holds the services and the group's name and passes them to the screen for
 * each run, so the screen itself stores nothing but its template references, its texts and the
 * lines on show. Those lines belong to the pool and are only borrowed between Run and Clear. The
 * order for one showing is SetInfo, OnRun, OnStop.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Persistence {
class PersistenceService;
}
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// Whether a group requirement is met by its saved object: a building's state decides when the
/// object has one (met once Unlocked), else a survivor's rescue; no saved object is not met.
bool IsExpeditionRequirementMet(Persistence::PersistenceService& level, const Persistence::PersistenceId& id);

/// One requirement line: icon, text and a met or not-met mark.
class UiRequirementsUnlockExpeditions : public Gameplay::Ui::UiWorldItemInfo {
public:
    UiRequirementsUnlockExpeditions() = default;
    UiRequirementsUnlockExpeditions(const UiRequirementsUnlockExpeditions& other) = default;

    void CheckMarkActive(bool active);
    // Sets plain text and leaves the stored binding as it was, unlike the overload below, which
    // replaces it.
    void SetText(const std::string& text);
    void SetText(const Localization::DynamicLocalizationBinding* binding, const std::string& fallback);
    void SetRequirementIcon(const std::string& sprite);

    Engine::Text* TextLabel() const { return _textLabel; }
    Engine::GameObject* CheckMarkEnabled() const { return _checkMarkEnabled; }
    Engine::GameObject* CheckMarkDisabled() const { return _checkMarkDisabled; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UiRequirementsUnlockExpeditions>& Fields();

private:
    // These four point into the line's own template and are remapped in OnCopied. Each may be
    // null, and the setters then skip it.
    Engine::Image* _iconImage = nullptr;
    Engine::Text* _textLabel = nullptr;
    Engine::GameObject* _checkMarkEnabled = nullptr;
    Engine::GameObject* _checkMarkDisabled = nullptr;
    // The line's own copy of the binding last given to SetText, or a default one if that was null.
    Localization::DynamicLocalizationBinding _binding;
};

/// What an expedition group needs before its building opens it, line by line.
class ExpeditionRequirementScreen : public Gameplay::Ui::ScreenBase {
public:
    // Gap between two lines, added to a line's height to get the step from one row to the next.
    static constexpr float kLineSpacing = 12.0f;

    ExpeditionRequirementScreen() = default;
    // Written by hand so that a copy does not take over the source's borrowed lines.
    ExpeditionRequirementScreen(const ExpeditionRequirementScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::ExpeditionsRequirement; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    void Run(ExpeditionsService& expeditionsService, Persistence::PersistenceService& level, const std::string& infoName);
    // Adds one line below those already shown. The icon and both halves of the text pair may be
    // null.
    void SetInfo(const std::string* icon, std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> text,
                 bool isUnlocked);
    // Must run before the screen is run again, or new lines would be stacked under the old ones.
    void Clear();
    Engine::Observable<Engine::Unit> OnButtonClickAsObserver() const;

    const std::vector<UiRequirementsUnlockExpeditions*>& Items() const { return _items; }
    Engine::Button* MainButton() const { return _button; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionRequirementScreen>& Fields();

private:
    Engine::RectTransform* _root = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Engine::Button* _button = nullptr;
    // Parent for the lines. When null, they stay under the parent the pool gave them.
    Engine::Transform* _itemsRoot = nullptr;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    Localization::DynamicLocalizedField _title;
    Localization::DynamicLocalizedField _requirementsTitle;
    Localization::DynamicLocalizedField _explanationTitle;
    Localization::DynamicLocalizedField _buttonLabel;
    // Lines borrowed from the pool, in display order. The size doubles as the next line's row
    // number.
    std::vector<UiRequirementsUnlockExpeditions*> _items;
};

/// Runs the requirement screen of one group, named by SetInfo before each run.
class ExpeditionRequirementScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionRequirementScreen> {
public:
    ExpeditionRequirementScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                         std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> playerInput,
                                         std::shared_ptr<ExpeditionsService> expeditionsService,
                                         std::shared_ptr<Persistence::PersistenceService> level);

    // Copies the id, so the pointer need only be valid during the call; null means there is no
    // other expedition.
    void SetInfo(std::string infoName, const Persistence::PersistenceId* otherExpeditionId);
    const std::string& InfoName() const { return _infoName; }
    bool HasOtherExpeditionId() const { return _hasOtherId; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _playerInput;
    std::shared_ptr<ExpeditionsService> _expeditionsService;
    std::shared_ptr<Persistence::PersistenceService> _level;
    std::string _infoName;
    Persistence::PersistenceId _otherExpeditionId;
    // Tells an id that was given from the default one stored when there is none.
    bool _hasOtherId = false;
    // Held from OnRun to OnStop; disposing it ends this screen's block on player input. Null when
    // there is no blocker.
    std::shared_ptr<Engine::IDisposable> _blockInput;
    // Created afresh by each run and holds that run's click subscription.
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
