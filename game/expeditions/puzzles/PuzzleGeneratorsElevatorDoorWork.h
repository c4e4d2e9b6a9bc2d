#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "game/expeditions/puzzles/PuzzlePopup.h"
#include "game/expeditions/puzzles/PuzzleWorkBase.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Engine {
class Animator;
class GameObject;
class Material;
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}
namespace Tarnvale::Gameplay::Ui {
class SimplePopupScreen;
class SimplePopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleInteractable;

enum class GeneratorsElevatorDoorStates { None = 0, Green = 1, GreenEnemies = 2, Blue = 3, BlueEnemies = 4, FinalEnemies = 5 };

/// Two colours, green and blue, each a chain of cables, renderers that take the colour, a lift and
/// a wave that waits hidden behind it. A colour's last cable opens its lift in a camera cut-in and
/// lets its wave out on the player; with both colours done and both waves dead the door takes both
/// colours and opens, and a final wave walks to its points. The colour spawners' died counts are
/// reset at every load (an unsolved puzzle plays again from the start); they need a lifetime limit.
/// A final spawner authored switched off is switched on, added and run when the door opens.
class PuzzleGeneratorsElevatorDoorWork : public PuzzleWorkBase {
public:
    static const int Open;
    /// Slot 1 of the door shows green, slot 2 blue.
    static constexpr int kDoorSlots = 3;
    static constexpr float kLiftFocusDelay = 0.5f;
    static constexpr float kLiftOpenDuration = 2.1f;

    struct CableInfo {
        Engine::Transform* CableObject = nullptr;
        float StartAngle = 0;
        float Angle = 0;
        PuzzleInteractable* Interactable = nullptr;
        /// Set by the popup's button and by Result; never cleared.
        bool IsConnected = false;
        Engine::MeshRenderer* CableRenderer() const;
        static const Engine::FieldList<CableInfo>& Fields();
    };
    struct GeneratorElevatorDoorView {
        GeneratorsElevatorDoorStates State = GeneratorsElevatorDoorStates::None;
        Engine::Transform* Target = nullptr;
        static const Engine::FieldList<GeneratorElevatorDoorView>& Fields();
    };
    /// One colour's authored parts.
    struct ColourParts {
        std::vector<CableInfo> cableInfos;
        std::shared_ptr<Engine::Material> material;
        std::vector<Engine::MeshRenderer*> activateRenderers;
        Engine::Animator* elevatorAnimator = nullptr;
        Engine::Transform* camTarget = nullptr;
        Combat::EnemySpawnerFlow* enemySpawner = nullptr;
        std::vector<Engine::GameObject*> disabledObjects;
    };

    PuzzleGeneratorsElevatorDoorWork() = default;
    PuzzleGeneratorsElevatorDoorWork(const PuzzleGeneratorsElevatorDoorWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    void Result() override;

    /// Read once a second by the guided steps.
    GeneratorsElevatorDoorStates State = GeneratorsElevatorDoorStates::None;
    Engine::Transform* GetTarget() const;

    /// One lift opening: input and camera held from the start to the end, however it ends.
    Engine::Task<> SpawnElevatorExecute(Engine::Animator* lift, Engine::Transform* camTarget, Combat::EnemySpawnerFlow* spawner,
                                        const std::vector<Engine::GameObject*>& disabledObjects, Engine::CancellationToken ct);
    /// The door and the final wave.
    Engine::Task<> SpawnExecute(Engine::CancellationToken ct);

    void ShowPopup(CableInfo& cable);
    void HidePopup();
    /// The popup's button.
    void ConnectCable(CableInfo& cable);
    const std::shared_ptr<Gameplay::Ui::SimplePopupScreenPresenter>& SimplePopupScreenPresenter() const { return _popup.Presenter(); }
    Gameplay::Ui::SimplePopupScreen* SimplePopupScreen() const;

    /// Authoring, for levels built by code.
    struct Parts {
        ColourParts green;
        ColourParts blue;
        std::shared_ptr<Engine::Material> disabledMaterial;
        std::vector<Engine::MeshRenderer*> doorRenderer;
        Engine::Animator* doorAnimator = nullptr;
        Engine::Transform* camTarget01 = nullptr;
        Engine::Transform* camTarget02 = nullptr;
        Combat::EnemySpawnerFlow* enemySpawner = nullptr;
        std::vector<Engine::Transform*> enemyMovePoints;
        std::vector<Engine::GameObject*> disabledSceneObjects;
        std::string popupLabelText;
        std::vector<GeneratorElevatorDoorView> targetViews;
    };
    void SetParts(Parts parts);
    std::vector<CableInfo>& GreenCables() { return _greenCableInfos; }
    std::vector<CableInfo>& BlueCables() { return _blueCableInfos; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleGeneratorsElevatorDoorWork>& Fields();

protected:
    /// Refuses, naming the work: a missing colour spawner or one without a lifetime limit, a
    /// missing door animator or final spawner, a cable or activation renderer with fewer than two
    /// slots, a door renderer with fewer than three, a state without a fallback target.
    void OnInit() override;
    void OnClear() override;

private:
    /// A colour's fields seen together; built on demand over the authored ones.
    struct Colour {
        std::vector<CableInfo>& cables;
        std::shared_ptr<Engine::Material>& material;
        std::vector<Engine::MeshRenderer*>& renderers;
        Engine::Animator*& lift;
        Engine::Transform*& camTarget;
        Combat::EnemySpawnerFlow*& spawner;
        std::vector<Engine::GameObject*>& disabledObjects;
        const char* name;
    };
    Colour Green() { return {_greenCableInfos, _greenMaterial, _greenActivateRenderers, _greenElevatorAnimator, _camTargetGreen,
                             _greenEnemySpawner, _greenDisabledObjects, "green"}; }
    Colour Blue() { return {_blueCableInfos, _blueMaterial, _blueActivateRenderers, _blueElevatorAnimator, _camTargetBlue,
                            _blueEnemySpawner, _blueDisabledObjects, "blue"}; }
    static bool AllConnected(const std::vector<CableInfo>& cables);
    /// The connected cables up to the first broken one take the colour.
    static void LightPrefix(std::vector<CableInfo>& cables, const std::shared_ptr<Engine::Material>& material);
    /// Switched off and paused: enemies of a colour whose lift has not opened yet.
    static void HideWave(Combat::EnemySpawnerFlow& spawner);
    void CheckColour(Colour colour);
    void SetDoorLook(const std::shared_ptr<Engine::Material>& green, const std::shared_ptr<Engine::Material>& blue);

    std::vector<CableInfo> _greenCableInfos;
    std::shared_ptr<Engine::Material> _greenMaterial;
    std::vector<Engine::MeshRenderer*> _greenActivateRenderers;
    Engine::Animator* _greenElevatorAnimator = nullptr;
    Engine::Transform* _camTargetGreen = nullptr;
    Combat::EnemySpawnerFlow* _greenEnemySpawner = nullptr;
    std::vector<Engine::GameObject*> _greenDisabledObjects;
    std::vector<CableInfo> _blueCableInfos;
    std::shared_ptr<Engine::Material> _blueMaterial;
    std::vector<Engine::MeshRenderer*> _blueActivateRenderers;
    Engine::Animator* _blueElevatorAnimator = nullptr;
    Engine::Transform* _camTargetBlue = nullptr;
    Combat::EnemySpawnerFlow* _blueEnemySpawner = nullptr;
    std::vector<Engine::GameObject*> _blueDisabledObjects;
    std::shared_ptr<Engine::Material> _disabledMaterial;
    std::vector<Engine::MeshRenderer*> _doorRenderer;
    Engine::Animator* _doorAnimator = nullptr;
    Engine::Transform* _camTarget01 = nullptr;
    Engine::Transform* _camTarget02 = nullptr;
    Combat::EnemySpawnerFlow* _enemySpawner = nullptr;
    std::vector<Engine::Transform*> _enemyMovePoints;
    std::vector<Engine::GameObject*> _disabledSceneObjects;
    std::string _popupLabelText;
    Localization::DynamicLocalizationBinding _labelText;
    std::vector<GeneratorElevatorDoorView> _targetViews;

    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    PuzzlePopup _popup;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
