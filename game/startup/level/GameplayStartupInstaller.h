#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Startup {

class TarnSceneObjectContext;

/// Scene scope of a level: binds GameplayStartup with the level's template.
class GameplayStartupInstaller : public Engine::ComponentInstaller {
public:
    GameplayStartupInstaller() = default;
    GameplayStartupInstaller(const GameplayStartupInstaller&) = default;

    /// Throws InvalidOperationException when the template is missing or its root has no
    /// TarnSceneObjectContext.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels made by code: the template root with its context.
    void SetLevelTemplate(Engine::GameObject* templateRoot) { _levelTemplate = {templateRoot, ""}; }

    static const Engine::FieldList<GameplayStartupInstaller>& Fields();

private:
    Engine::TemplateRef _levelTemplate;
};

} // namespace Tarnvale::Startup
