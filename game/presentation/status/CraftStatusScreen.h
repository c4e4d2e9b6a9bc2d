#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class Transform;
} // namespace Engine
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Hud {
class IHudCameraTargeting;
class IHudCraftBuilding;
class IHudWorld;
} // namespace Tarnvale::Gameplay::Hud

namespace Tarnvale::Gameplay::Ui {

class CraftStatusPanel;
class IPlayerInputBlocker;

/// The "craft_status" screen: one row for every craft building with a status view that is not
/// idle when it opens. A row stays while the screen is open, whatever its building does. The
/// player's input is blocked while it is open; the background closes it as the close button does.
class CraftStatusScreen : public ScreenBase {
public:
    CraftStatusScreen() = default;
    CraftStatusScreen(const CraftStatusScreen& other);

    std::string_view Name() const override { return ScreenName::CraftStatus; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// The services the rows need; they outlive the screen's runs. A row waits for the input and
    /// the camera before it shows its work.
    void Construct(IPlayerInputBlocker* input, Hud::IHudWorld* world, Hud::IHudCameraTargeting* cameras);
    /// Lists the rows. The token is not used: the presenter stops the screen.
    void Run(Engine::CancellationToken token);
    /// Gives every row back to its pool and releases the input block.
    void Stop();

    const std::vector<CraftStatusPanel*>& Items() const { return _items; }

    struct Parts {
        Engine::Button* BackgroundButton = nullptr;
        Pools::SceneObjectPoolBehaviour* PanelPool = nullptr;
        Engine::Transform* PanelsRoot = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<CraftStatusScreen>& Fields();

private:
    void AddRow(Hud::IHudCraftBuilding& flow);

    Engine::Button* _backgroundButton = nullptr;
    Pools::SceneObjectPoolBehaviour* _craftStatusPanelPool = nullptr;
    Engine::Transform* _craftStatusPanelsRoot = nullptr;
    Localization::DynamicLocalizedField _title;

    std::vector<CraftStatusPanel*> _items;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    IPlayerInputBlocker* _playerInputService = nullptr;
    Hud::IHudWorld* _world = nullptr;
    Hud::IHudCameraTargeting* _cameraTargetingService = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
};

/// Runs the craft status screen from the HUD's craft status button. Every service outlives the
/// presenter.
class CraftStatusScreenPresenter final : public ScreenPresenterBase<CraftStatusScreen> {
public:
    CraftStatusScreenPresenter(ScreenFactory& factory, IPlayerInputBlocker& input, Hud::IHudWorld& world,
                               Hud::IHudCameraTargeting& cameras);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    IPlayerInputBlocker& _input;
    Hud::IHudWorld& _world;
    Hud::IHudCameraTargeting& _cameras;
};

} // namespace Tarnvale::Gameplay::Ui
