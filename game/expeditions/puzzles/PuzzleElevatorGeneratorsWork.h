#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/rx/CompositeDisposable.h"
#include "game/expeditions/puzzles/PuzzlePopup.h"
#include "game/expeditions/puzzles/PuzzleWorkBase.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Engine {
class Animator;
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

enum class GeneratorsElevatorStates { None = 0, FixCable = 1, TurnLever = 2, MoveToPlatform = 3, MoveFinished = 4 };

/// Generators repaired cable by cable, then their levers pulled; while every lever is on the lift
/// comes down, and the player rides it up. Each generator's spawner sends its enemies to switch
/// the lever off again. Nothing is saved beyond the done flag: an unsolved puzzle plays again.
class PuzzleElevatorGeneratorsWork : public PuzzleWorkBase {
public:
    static const int Use;
    static const int Inactive;
    /// Cable yaws compare modulo 360 within this many degrees: a yaw read back from a rotation
    /// comes as -90 or 270 and never exactly as authored.
    static constexpr float AngleTolerance = 0.01f;

    struct ElevatorInfo {
        Engine::Transform* Elevator = nullptr;
        glm::vec2 MinMaxMovingY{0.0f, 0.0f};
        PuzzleInteractable* Interactable = nullptr;
        float Duration = 0;
        float FinishDuration = 0;
        float LocalHeight() const;
        void SetLocalHeight(float height) const;
        bool IsElevatorMinPosition() const;
        bool IsElevatorMaxPosition() const;
        static const Engine::FieldList<ElevatorInfo>& Fields();
    };
    struct CableInfo {
        Engine::Transform* CableObject = nullptr;
        float StartAngle = 0;
        float Angle = 0;
        PuzzleInteractable* Interactable = nullptr;
        bool IsConnected() const;
        Engine::MeshRenderer* CableRenderer() const;
        static const Engine::FieldList<CableInfo>& Fields();
    };
    struct LeverInfo {
        std::vector<Engine::MeshRenderer*> LeverRenderer;
        Engine::Animator* LeverAnimator = nullptr;
        PuzzleInteractable* Interactable = nullptr;
        Engine::Transform* EnemySabotagePoint = nullptr;
        std::shared_ptr<Engine::Material> DisabledMaterial;
        bool IsWork = false;
        static const Engine::FieldList<LeverInfo>& Fields();
    };
    struct GeneratorInfo {
        std::vector<CableInfo> CableInfos;
        std::shared_ptr<Engine::Material> Material;
        Combat::EnemySpawnerFlow* EnemySpawner = nullptr;
        std::vector<Engine::MeshRenderer*> Renderers;
        PuzzleElevatorGeneratorsWork::LeverInfo LeverInfo;
        std::vector<Engine::MeshRenderer*> ArrowRenderers;
        Engine::Transform* TurnLever = nullptr;
        bool IsWork = false;
        bool IsReady() const;
        static const Engine::FieldList<GeneratorInfo>& Fields();
    };
    struct GeneratorElevatorView {
        GeneratorsElevatorStates State = GeneratorsElevatorStates::None;
        Engine::Transform* Target = nullptr;
        static const Engine::FieldList<GeneratorElevatorView>& Fields();
    };

    /// True when the two yaws name the same direction (modulo 360, within AngleTolerance).
    static bool SameAngle(float a, float b);
    /// The descent's height for t seconds of lever-on time, and the next t after a frame of `dt`.
    static float DescentHeight(const ElevatorInfo& elevator, float t);
    static float NextDescentTime(float t, float dt, bool leversOn);
    static float RideHeight(const ElevatorInfo& elevator, float t);

    PuzzleElevatorGeneratorsWork() = default;
    PuzzleElevatorGeneratorsWork(const PuzzleElevatorGeneratorsWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    void Result() override;

    /// Read once a second by the guided steps.
    GeneratorsElevatorStates State = GeneratorsElevatorStates::None;
    Engine::Transform* GetTarget() const;
    bool IsLeversWork() const;

    void ShowPopup(CableInfo& cable);
    void ShowLeverPopup(LeverInfo& lever);
    void HidePopup();
    /// The popups' buttons.
    void ConnectCable(CableInfo& cable);
    void PullLever(LeverInfo& lever);

    const std::shared_ptr<Gameplay::Ui::SimplePopupScreenPresenter>& SimplePopupScreenPresenter() const { return _popup.Presenter(); }
    Gameplay::Ui::SimplePopupScreen* SimplePopupScreen() const;

    /// Authoring, for levels built by code.
    struct Parts {
        ElevatorInfo elevator;
        std::vector<GeneratorInfo> generators;
        std::string popupLabelText;
        std::shared_ptr<Engine::Material> disabledMaterial;
        std::vector<GeneratorElevatorView> targets;
    };
    void SetParts(Parts parts);
    ElevatorInfo& Elevator() { return _elevatorInfo; }
    std::vector<GeneratorInfo>& Generators() { return _generatorInfos; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleElevatorGeneratorsWork>& Fields();

protected:
    /// Refuses, naming the work, a missing elevator, zero durations, a generator without spawner,
    /// a renderer with fewer than two slots and a state without a fallback target.
    void OnInit() override;
    void OnClear() override;

private:
    void ResetLook();
    Engine::Task<> LeverLookAsync(Engine::CancellationToken ct);
    Engine::Task<> StageAsync(Engine::CancellationToken ct);
    Engine::Task<> EnemiesWorkAsync(GeneratorInfo& generator, Engine::CancellationToken ct);
    Engine::Task<> ElevatorWorkAsync(Engine::CancellationToken ct);
    void OpenPopup(PuzzleInteractable* at, std::function<void()> onPress);
    bool AllGeneratorsWork() const;

    ElevatorInfo _elevatorInfo;
    std::vector<GeneratorInfo> _generatorInfos;
    std::string _popupLabelText;
    Localization::DynamicLocalizationBinding _labelText;
    std::shared_ptr<Engine::Material> _disabledMaterial;
    std::vector<GeneratorElevatorView> _generatorElevatorTargets;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    PuzzlePopup _popup;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
