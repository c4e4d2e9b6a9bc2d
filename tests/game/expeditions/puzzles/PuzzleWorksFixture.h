/*
 * Gives puzzle work tests a level with a real input service, fake cameras and small builders for
 * the parts a work needs. The constructor binds both services and prepares the shared materials
 * and animator parameters, so the builders can be used from a test's Build on. Tests then read
 * results back from the same shared objects: the input block, the recorded camera requests and the
 * material in each renderer's second slot.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/input/PlayerInputService.h"
#include "tests/game/expeditions/FocusedCameras.h"
#include "tests/game/expeditions/puzzles/PuzzleFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {

using Expeditions::Testing::FocusedCameras;

/// The popup's button pressed by the test.
class PressablePuzzleView : public PuzzleView {
public:
    PressablePuzzleView() = default;
    PressablePuzzleView(const PressablePuzzleView& other) = default;
    // Calls the click handler directly, so no pointer event or visible popup is needed.
    void Press() { OnPopupButtonClick(); }
};

/// The works' level: cameras that focus at once, the player's input service, a base, a dim and a
/// lit material, and parts built by code.
class PuzzleWorksFixture : public PuzzleFixture {
protected:
    PuzzleWorksFixture() {
        // Assigned in the body because it needs `root` from the base fixture and the `events`
        // member, both ready by then.
        input = std::make_shared<Player::PlayerInputService>(root->CreateChild("JoystickArea")->AddComponent<Engine::RectTransform>(),
                                                             nullptr, events, nullptr);
        container.Bind<Player::PlayerInputService>().FromInstance(input);
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        lit->SetEmissionColor({1.0f, 0.5f, 0.1f, 1.0f});
        // The parameters a test reads back with GetBool must be on the controller; they are added
        // here, before MakeAnimator hands it out.
        controller->AddParameter("Use", Engine::AnimatorParameterType::Trigger);
        controller->AddParameter("Open", Engine::AnimatorParameterType::Trigger);
    }
    // The destructor's body runs before the members are destroyed, so the service is disposed
    // while `events` still exists.
    ~PuzzleWorksFixture() override { input->Dispose(); }

    /// `count` renderers under `parent`, each with `slots` material slots (base, then dim).
    std::vector<Engine::MeshRenderer*> Renderers(Engine::GameObject* parent, const std::string& name, int count, int slots = 2) {
        std::vector<Engine::MeshRenderer*> list;
        for (int i = 0; i < count; ++i) {
            auto* renderer = parent->CreateChild(name + "_" + std::to_string(i))->AddComponent<Engine::MeshRenderer>();
            std::vector<std::shared_ptr<Engine::Material>> materials{base};
            // Slot 0 is the base in every case: 2 slots give base and dim, 1 slot gives the base
            // alone, which the refusal test uses.
            for (int s = 1; s < slots; ++s)
                materials.push_back(dim);
            renderer->SetSharedMaterials(materials);
            list.push_back(renderer);
        }
        return list;
    }
    Engine::Animator* MakeAnimator(Engine::GameObject* parent, const std::string& name) {
        auto* animator = parent->CreateChild(name)->AddComponent<Engine::Animator>();
        animator->SetController(std::shared_ptr<const Engine::AnimatorController>(controller));
        return animator;
    }
    // Compares pointers, not colours. Slot 1 must hold `material` and slot 0 must not, so base and
    // lit pass while lit in both slots fails. An empty list counts as not lit, and each renderer
    // needs at least two slots because slot 1 is read.
    static bool AllLit(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material) {
        for (auto* renderer : renderers)
            if (renderer->SharedMaterials()[1] != material || renderer->SharedMaterials()[0] == material)
                return false;
        return !renderers.empty();
    }
    /// The puzzle's popup view and interaction point, on children of its own.
    PressablePuzzleView* AddView(PuzzleFlow& puzzle) {
        puzzle.GetGameObject()->CreateChild("Point")->AddComponent<PuzzleInteractable>();
        return puzzle.GetGameObject()->CreateChild("View")->AddComponent<PressablePuzzleView>();
    }
    Engine::Transform* Target(const std::string& name) { return content->CreateChild(name)->GetTransform(); }

    // Declared before `input`, so it is constructed earlier and destroyed later than that member.
    Engine::EventSystem events;
    std::shared_ptr<Player::PlayerInputService> input;
    std::shared_ptr<FocusedCameras> cameras = std::make_shared<FocusedCameras>();
    std::shared_ptr<Engine::Material> base = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> dim = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> lit = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::AnimatorController> controller = std::make_shared<Engine::AnimatorController>();
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
