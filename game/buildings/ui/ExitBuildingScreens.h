/*
 * Declares two small building popups and the presenters that run them. A presenter is built with
 * the screen factory and drives one screen type. The expeditions presenter must call Init to fill
 * in the text, while the level-leave screen overrides Show for that and so needs nothing more from
 * its presenter.
 */
#pragma once

#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Buildings {

/// The small world popup over an expeditions building while the player has no fuel.
class ExpeditionsBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    ExpeditionsBuildingScreen() = default;
    // The memberwise copy still points at the original's text object until OnCopied remaps it.
    ExpeditionsBuildingScreen(const ExpeditionsBuildingScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::ExpeditionsBuilding; }

    /// Localizes the out-of-fuel text.
    void Init();
    // Nothing to undo: Init subscribes to nothing and only sets a text.
    void Clear() {}

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsBuildingScreen>& Fields();

private:
    Localization::DynamicLocalizedField _outOfFuelField;
};

// Localizes the screen at the start of each run.
class ExpeditionsBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionsBuildingScreen> {
public:
    explicit ExpeditionsBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        // A run may have no screen, in which case there is nothing to localize.
        if (Screen())
            Screen()->Init();
    }
};

/// The world popup of a level-leave building: a title and the leave button.
class LevelLeaveBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    LevelLeaveBuildingScreen() = default;
    LevelLeaveBuildingScreen(const LevelLeaveBuildingScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::LevelLeaveBuilding; }

    /// Localizes the title and the button's text, then shows the popup.
    void Show(Gameplay::Ui::ScreenOpenType openType) override;
    // The clicks of the leave button; what a click leads to is up to the subscriber.
    Engine::Observable<Engine::Unit> OnLevelLeaveButtonClickAsObservable() const;
    Engine::Button* LevelLeaveButton() const { return _levelLeaveButton; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<LevelLeaveBuildingScreen>& Fields();

private:
    Localization::DynamicLocalizedField _titleField;
    Localization::DynamicLocalizedField _buttonField;
    // Not owned: it is an authored reference that OnCopied points at the copy's own button.
    Engine::Button* _levelLeaveButton = nullptr;
};

// Adds no run step, because the screen localizes itself in Show.
class LevelLeaveBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<LevelLeaveBuildingScreen> {
public:
    explicit LevelLeaveBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Buildings
