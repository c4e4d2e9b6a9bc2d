#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionChestFlow;
class ExpeditionsService;
} // namespace Tarnvale::Gameplay::Expeditions
namespace Tarnvale::Gameplay::Expeditions::Ui {
class ExpeditionResultScreenPresenter;
class ExpeditionTutorialScreen;
class ExpeditionTutorialScreenPresenter;
} // namespace Tarnvale::Gameplay::Expeditions::Ui

namespace Tarnvale::Standins {

/// Least form of the guided progression's expedition run step, on the step runner of an
/// expedition scene: it shows the objectives overlay, waits until the opened chests reach the
/// quest's Chests and the enemy deaths its Enemies, shows the overlay's leave button after
/// `_leaveButtonDelay` seconds of game time and waits for its click, completes the expedition,
/// runs the result screen and then arms the overlay's leave button. Outside an expedition it does
/// nothing. The quest's finds, resources and survivors are not waited for.
class ExpeditionTutorialStep final : public World::WorldObjectComponentBase {
public:
    ExpeditionTutorialStep();
    /// The authored field only.
    ExpeditionTutorialStep(const ExpeditionTutorialStep& other);
    ~ExpeditionTutorialStep() override;

    /// Chests opened and enemies dead as the step counts them.
    int Chests() const { return _chests; }
    int Enemies() const { return _enemies; }
    /// The expedition was completed here.
    bool IsCompleted() const { return _completed; }
    Gameplay::Expeditions::Ui::ExpeditionResultScreenPresenter* ResultPresenter() const { return _result.get(); }

    void SetLeaveButtonDelay(float seconds) { _leaveButtonDelay = seconds; }
    static const Engine::FieldList<ExpeditionTutorialStep>& Fields();

protected:
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> ExpeditionCompleteAsync(Engine::CancellationToken ct);
    Engine::Task<> RunLeaveButton(Engine::CancellationToken ct);
    int OpenedChests() const;
    void StopAll();

    float _leaveButtonDelay = 5.0f;

    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditionsService;
    Gameplay::Expeditions::Ui::ExpeditionTutorialScreen* _tutorialScreen = nullptr;
    /// The overlay is a scene object and may go before the step.
    Engine::Handle<Engine::Component> _tutorialScreenHandle;
    std::unique_ptr<Gameplay::Expeditions::Ui::ExpeditionTutorialScreenPresenter> _overlay;
    std::shared_ptr<Gameplay::Expeditions::Ui::ExpeditionResultScreenPresenter> _result;
    std::vector<Gameplay::Expeditions::ExpeditionChestFlow*> _chestFlows;
    std::shared_ptr<Engine::IDisposable> _enemyDied;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    int _chests = 0;
    int _enemies = 0;
    bool _completed = false;
};

} // namespace Tarnvale::Standins
