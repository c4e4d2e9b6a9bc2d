#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Points the task at an NPC's dialog while the player must reach another object's interactable;
/// then hides that dialog for good and holds the camera on its place for 1 s.
class MysteryTutorialStep : public TutorialStepBase {
public:
    static constexpr float kFocusSeconds = 1.0f;

    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetInteractable(std::shared_ptr<World::WorldObjectIdAsset> id) { _interactableId = std::move(id); }
    void SetDeactive(std::shared_ptr<World::WorldObjectIdAsset> id) { _deactiveId = std::move(id); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<MysteryTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _interactableId;
    std::shared_ptr<World::WorldObjectIdAsset> _deactiveId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
