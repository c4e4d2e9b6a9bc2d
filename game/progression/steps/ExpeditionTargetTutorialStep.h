#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Gameplay::Ui {
class ScreenFactory;
}
namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectIdAsset;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// On a replay of an expedition not completed yet, a one-off "tutorialStep" screen about one
/// target whose own goal is still open. Reports nothing and shows no task.
class ExpeditionTargetTutorialStep : public TutorialStepBase {
public:
    void Construct(std::shared_ptr<Ui::ScreenFactory> screenFactory);

    TutorialInfo* GetTutorialInfo() override { return nullptr; }

    /// Authoring, for objects built by code.
    void SetTarget(std::shared_ptr<World::WorldObjectIdAsset> id) { _targetObjectId = std::move(id); }
    void SetDescription(std::string text, std::string sprite) {
        _descriptionText = std::move(text);
        _sprite = std::move(sprite);
    }
    /// The authored target; null when unset.
    const World::WorldObjectId* TargetObjectId() const;

    static const Engine::FieldList<ExpeditionTargetTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override {}
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    /// A replay of an open expedition whose target still has its goal ahead.
    bool ShouldShow() const;

    std::shared_ptr<World::WorldObjectIdAsset> _targetObjectId;
    /// The picture's name; empty hides the picture.
    std::string _sprite;
    std::string _descriptionText;
    Localization::DynamicLocalizationBinding _descriptionLocalization;
    std::shared_ptr<Ui::ScreenFactory> _screenFactory;
};

} // namespace Tarnvale::Gameplay::Tutorial
