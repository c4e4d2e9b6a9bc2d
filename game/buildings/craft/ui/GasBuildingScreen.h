#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace Tarnvale::Gameplay::Buildings {

class CraftBuildingFlow;
class GasPopupWorkPanel;

/// The world popup over a gas building: the work panel while the player stands at it, the
/// result panel (the full-result panel once the batch is complete) while the player is away.
class GasBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    GasBuildingScreen() = default;
    /// The authored fields only.
    GasBuildingScreen(const GasBuildingScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::GasBuilding; }

    /// Localizes the fixed texts.
    void Init();
    /// Shows the panels for where the player stands and how far the batch is, then the icons.
    void ShowWork(CraftBuildingFlow& flow);
    /// The product's sprite on the three icons.
    void SetImage(CraftBuildingFlow& flow);
    /// The work panel's Clear.
    void Clear();

    GasPopupWorkPanel* CraftWorkPanel() const { return _craftWorkPanel; }
    Engine::GameObject* ResultPanel() const { return _craftResultPanel; }
    Engine::GameObject* ResultFullPanel() const { return _craftResultFullPanel; }
    Engine::GameObject* IconPanel() const { return _craftIconPanel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<GasBuildingScreen>& Fields();

private:
    GasPopupWorkPanel* _craftWorkPanel = nullptr;
    Engine::GameObject* _craftResultPanel = nullptr;
    Engine::GameObject* _craftResultFullPanel = nullptr;
    Engine::GameObject* _craftIconPanel = nullptr;
    Engine::Image* _craftIcon = nullptr;
    Engine::Image* _craftResultIcon = nullptr;
    Engine::Image* _craftGetIcon = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedFields;
};

/// Runs a GasBuildingScreen: its run calls the screen's Init, its stop the screen's Clear.
class GasBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<GasBuildingScreen> {
public:
    explicit GasBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}
    GasBuildingScreen* GasScreen() const { return Screen(); }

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
