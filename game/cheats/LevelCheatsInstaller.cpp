/*
 * Registers a level's debug cheats with its container. The classes are bound by their interfaces,
 * which is how their Initialize and Dispose are reached, and none waits for another object to ask
 * for it. The one setting held here, the tutorial arguments, is listed by Fields and handed to the
 * tutorial cheat at binding time.
 */
#include "game/cheats/LevelCheatsInstaller.h"

#include "engine/async/PlayerLoop.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/reflect/FieldList.h"
#include "game/cheats/ConsumablesCheat.h"
#include "game/cheats/CreativesCheat.h"
#include "game/cheats/EquipmentsCheat.h"
#include "game/cheats/ExpeditionsCheat.h"
#include "game/cheats/ICheatCutscenes.h"
#include "game/cheats/LevelsCheat.h"
#include "game/cheats/LiveopsCheat.h"
#include "game/cheats/PersistenceCheat.h"
#include "game/cheats/PlayerCheat.h"
#include "game/cheats/ILiveopsPacks.h"
#include "game/cheats/TutorialCheat.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/services/ads/InterstitialsRewardedAdsService.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ratings/IRateUsService.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

const Engine::FieldList<LevelCheatsInstaller>& LevelCheatsInstaller::Fields() {
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // name in the string is separate from the member pointer: renaming the member does not change
    // it.
    static const Engine::FieldList<LevelCheatsInstaller> fields = Engine::FieldList<LevelCheatsInstaller>("LevelCheatsInstaller")
        .Field("_tutorialCheatArgs", &LevelCheatsInstaller::_tutorialCheatArgs);
    return fields;
}

// NonLazy matters on each line: a cheat that no other object asks for would otherwise not be
// created, and its buttons would have no subscriber.
void LevelCheatsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesTo<LevelsCheat>().NonLazy();
    // Has no panel button; its key loop starts from Initialize, so it too relies on being created
    // at once.
    container.BindInterfacesTo<PlayerCheat>().NonLazy();
    container.BindInterfacesTo<ConsumablesCheat>().NonLazy();
    // Its pack service is optional, so a level without live-ops still gets this cheat, which then
    // answers with a warning.
    container.BindInterfacesTo<LiveopsCheat>().NonLazy();
    container.BindInterfacesTo<ExpeditionsCheat>().NonLazy();
    container.BindInterfacesTo<EquipmentsCheat>().NonLazy();
    // The arguments belong to this installer and not to the container, so they are passed
    // explicitly.
    container.BindInterfacesTo<TutorialCheat>().WithArguments(_tutorialCheatArgs).NonLazy();
    container.BindInterfacesTo<CreativesCheat>().NonLazy();
    // None of its four dependencies is optional: the container must be able to supply both
    // persistence services, the consumables data and the consumables service.
    container.BindInterfacesTo<PersistenceCheat>().NonLazy();
}

} // namespace Tarnvale::Project::Cheats
