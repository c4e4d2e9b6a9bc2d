#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/cutscenes/CutsceneArgs.h"

namespace Tarnvale::Cutscene {

/// Level object scope of every level template: the level's CutsceneService over the authored
/// cutscenes (its directors and objects stand in the template), as itself and as what the
/// runner, the level-leave building and the expeditions ask of cutscenes.
class CutsceneInstaller : public Engine::ComponentInstaller {
public:
    CutsceneInstaller() = default;
    CutsceneInstaller(const CutsceneInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
    CutsceneArgs& Args() { return _args; }
    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CutsceneInstaller>& Fields();

private:
    CutsceneArgs _args;
};

} // namespace Tarnvale::Cutscene
