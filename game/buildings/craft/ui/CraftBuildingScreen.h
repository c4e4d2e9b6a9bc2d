#pragma once

#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Gameplay::Buildings {

class CraftPopupPanel;
class CraftPopupWorkPanel;

/// The world popup over a craft building: the idle panel (price, batch slider, craft) or the
/// work panel (countdown, skip, collect).
class CraftBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    CraftBuildingScreen() = default;
    CraftBuildingScreen(const CraftBuildingScreen& other)
        : Gameplay::Ui::PopupScreenBase(other), _craftPanel(other._craftPanel), _craftWorkPanel(other._craftWorkPanel) {}

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::CraftBuilding; }

    /// Both panels' Init.
    void Init();
    /// Both panels' Clear.
    void Clear();

    CraftPopupPanel* CraftPanel() const { return _craftPanel; }
    CraftPopupWorkPanel* CraftWorkPanel() const { return _craftWorkPanel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CraftBuildingScreen>& Fields();

private:
    CraftPopupPanel* _craftPanel = nullptr;
    CraftPopupWorkPanel* _craftWorkPanel = nullptr;
};

/// Runs a CraftBuildingScreen: its run calls the screen's Init, its stop the screen's Clear. The
/// view fills it.
class CraftBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<CraftBuildingScreen> {
public:
    explicit CraftBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        if (Screen())
            Screen()->Init();
    }
    void OnStop() override {
        if (Screen())
            Screen()->Clear();
    }
};

} // namespace Tarnvale::Gameplay::Buildings
