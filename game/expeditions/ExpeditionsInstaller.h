#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/ExpeditionsArgsData.h"

namespace Tarnvale::Gameplay::Expeditions {

/// Level object scope, in every level that runs the level start-up: one ExpeditionsService over
/// the level's groups, searching the expedition content under the objects root, disposed with the
/// scope.
class ExpeditionsInstaller : public Engine::ComponentInstaller {
public:
    ExpeditionsInstaller() = default;
    ExpeditionsInstaller(const ExpeditionsInstaller&) = default;

    /// Throws InvalidOperationException naming this object when no args asset is set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels made by code.
    void Set(std::shared_ptr<ExpeditionsArgsData> args, Engine::Transform* objectsRoot) {
        _args = std::move(args);
        _objectsRoot = objectsRoot;
    }

    void OnCopied(const Engine::CopyMap& map) override { _objectsRoot = map.MapAs(_objectsRoot); }
    static const Engine::FieldList<ExpeditionsInstaller>& Fields();

private:
    Engine::Transform* _objectsRoot = nullptr;
    std::shared_ptr<ExpeditionsArgsData> _args;
};

/// Level object scope of the expedition scenes: binds the objectives overlay
/// (`Ui::ExpeditionTutorialScreen`), a scene object of the level's UI found under
/// `_uiScreenParent`, or under the HUD's screen parent when that is not set. A scene without one
/// logs a warning and binds nothing (its expedition then completes without the leave button).
class ExpeditionUiInstaller : public Engine::ComponentInstaller {
public:
    ExpeditionUiInstaller() = default;
    ExpeditionUiInstaller(const ExpeditionUiInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
    void OnCopied(const Engine::CopyMap& map) override { _uiScreenParent = map.MapAs(_uiScreenParent); }
    static const Engine::FieldList<ExpeditionUiInstaller>& Fields();

private:
    Engine::Transform* _uiScreenParent = nullptr;
};

} // namespace Tarnvale::Gameplay::Expeditions
