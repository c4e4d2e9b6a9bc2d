#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class RectTransform;
} // namespace Engine

namespace Tarnvale::Gameplay::Info {

/// Tells the player the combat power is too low for an expedition and offers the shop and the equipment.
class CombatPowerRequirementScreen : public Ui::ScreenBase {
public:
    CombatPowerRequirementScreen() = default;
    CombatPowerRequirementScreen(const CombatPowerRequirementScreen& other) = default;

    std::string_view Name() const override { return Ui::ScreenName::CombatPower; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// Fills the texts, then rebuilds the layout on this frame's next and the one after (the
    /// translated texts settle their sizes over two frames).
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    Engine::Observable<Engine::Unit> OnShopButtonClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnEquipmentButtonClickAsObservable() const;
    void Clear() {}

    /// How often the layout was rebuilt since the screen was made.
    int LayoutRebuilds() const { return _layoutRebuilds; }
    struct Parts {
        Engine::RectTransform* Root = nullptr;
        Engine::Button* Background = nullptr;
        Engine::Button* Shop = nullptr;
        Engine::Button* Equipment = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<CombatPowerRequirementScreen>& Fields();

private:
    void RebuildLayout();

    Engine::RectTransform* _root = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Engine::Button* _shopButton = nullptr;
    Engine::Button* _equipmentButton = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedFields;
    int _layoutRebuilds = 0;
};

/// Runs the combat power requirement screen: the shop and the equipment buttons close it and open
/// their screens with Auto. The HUD makes one per level.
class CombatPowerRequirementScreenPresenter final : public Ui::ScreenPresenterBase<CombatPowerRequirementScreen> {
public:
    using OpenAction = std::function<void(Ui::ScreenOpenType)>;
    CombatPowerRequirementScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker* input,
                                          OpenAction runShopScreen, OpenAction runInventoryScreen);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Ui::IPlayerInputBlocker* _input;
    OpenAction _runShopScreenAction;
    OpenAction _runInventoryScreenAction;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Info
