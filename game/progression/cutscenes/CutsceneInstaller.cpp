/*
 * Registers one factory for CutsceneService, under its own type and three interfaces, and feeds it
 * the cutscene data authored on this component.
 */
#include "game/progression/cutscenes/CutsceneInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/progression/cutscenes/CutsceneService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Cutscene {

const Engine::FieldList<CutsceneInstaller>& CutsceneInstaller::Fields() {
    static const Engine::FieldList<CutsceneInstaller> fields =
        Engine::FieldList<CutsceneInstaller>("CutsceneInstaller").Field("_args", &CutsceneInstaller::_args);
    return fields;
}

void CutsceneInstaller::OnCopied(const Engine::CopyMap& map) { Fields().Remap(*this, map); }

void CutsceneInstaller::InstallBindings(Engine::DiContainer& container) {
    // The factory captures this copy and not the installer, so it does not need the component when
    // the container calls it. Changes made through Args() after this point do not reach the
    // factory.
    const CutsceneArgs args = _args;
    container
        .Bind<CutsceneService, Gameplay::Expeditions::IExpeditionsCutscene, Gameplay::Buildings::IBuildingCutscenes,
              Gameplay::Tutorial::IStartCutscenes>()
        .FromMethod([args](Engine::DiContainer& c) { return c.Instantiate<CutsceneService>(args); });
}

} // namespace Tarnvale::Cutscene
