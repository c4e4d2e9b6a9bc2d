/*
 * Builds the world in which the survivor tests run, on top of the enemies' arena. The constructor
 * fills the config records, the skin, popup and indicator pools, the container bindings and the
 * English texts; the factory methods then assemble game objects from components by hand. Survivors
 * and building places are returned unregistered, so a test can still change things before adding
 * them, whereas markers and spawners register themselves. Saved state is written straight into the
 * level's persistence, under the same ids the objects carry. The destructor takes everything down
 * in an order that keeps shared services alive while objects still use them.
 */
#include "tests/game/combat/survivors/SurvivorsArena.h"

#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Combat::Testing {

// Fetches the record stored under the flow's own id, creating it on first use. The id is
// dereferenced unchecked, so the flow must already have one. `record` stays null until this has
// run.
void ScriptedDialogView::Init(World::WorldObjectFlow& flow) {
    record = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(
        *flow.Resolve<Persistence::LevelPersistenceService>(), *flow.TryGetId());
}

// Counts the opening in both modes. A held callback waits for Finish, and a second call before
// that replaces it, so the first would never be completed.
void ScriptedDialogView::RunDialog(std::function<void()> onComplete) {
    ++opened;
    if (completeAtOnce)
        onComplete();
    else
        _pending = std::move(onComplete);
}

// Does nothing when no dialog is pending. The callback is moved out before it is called, so one
// that opens another dialog can store a new callback without overwriting the function still
// running.
void ScriptedDialogView::Finish() {
    if (auto pending = std::move(_pending))
        pending();
}

SurvivorsArena::SurvivorsArena() {
    Engine::ComponentTypeRegistry presentation;
    Ui::RegisterPresentationTypes(presentation);
    configs->records["Mechanic"] = {{"StartText", "Help!"}, {"TargetText", "Not yet"}, {"EndText", "Thanks"}};
    // Equal Min and Max leave no spread in the wait. The long delay keeps enemies away for the
    // length of a test, so such a spawner contributes its saved deaths alone.
    configs->records["QuietSpawner"] = {{"Delay", {{"Min", 1000}, {"Max", 1000}}},
                                        {"Interval", {{"Min", 1000}, {"Max", 1000}}},
                                        {"MaxCount", 1},
                                        {"MaxInLifetimeCount", 0}};
    // No delay, then a new enemy every 0.1 with one alive at a time. The zero MaxInLifetimeCount
    // sets no cap: the test that kills three in a row relies on replacements arriving.
    configs->records["BusySpawner"] = {{"Delay", {{"Min", 0}, {"Max", 0}}},
                                       {"Interval", {{"Min", 0.1}, {"Max", 0.1}}},
                                       {"MaxCount", 1},
                                       {"MaxInLifetimeCount", 0}};

    Engine::GameObject* poolsObject = pools->GetGameObject();
    Engine::GameObject* skin = templates->CreateChild("MechanicSkin");
    auto* provider = skin->AddComponent<SurvivorAnimatorProvider>();
    provider->SetAnimator(skin->AddComponent<Engine::Animator>());
    skin->AddComponent<SurvivorSkinView>()->SetAnimatorProvider(provider);
    // Has no SurvivorSkinView, which makes adding a survivor with `bareSkinId` throw.
    Engine::GameObject* bare = templates->CreateChild("BareSkin");
    skins = poolsObject->CreateChild("SurvivorSkins")->AddComponent<SurvivorSkinsPool>();
    skins->SetBindings({{*mechanicId, skin}, {*bareSkinId, bare}});

    // The HUD's world popups: a canvas, a screens pool holding the progress popup, the registry.
    Engine::GameObject* canvas = scene->CreateGameObject("Canvas");
    auto* canvasRect = canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    screenParent = canvas->CreateChild("Screens")->AddComponent<Engine::RectTransform>();
    (void)canvasRect;
    Engine::GameObject* progress = templates->CreateChild("ProgressPopup");
    progress->AddComponent<Engine::RectTransform>();
    auto* screen = progress->AddComponent<Ui::ProgressScreen>();
    screen->SetFillImage(progress->CreateChild("Fill")->AddComponent<Engine::Image>());
    auto* screens = poolsObject->CreateChild("Screens")->AddComponent<Pools::ScreensPool>();
    screens->SetBindings({progress});
    screens->Construct(container);
    screenFactory = std::make_unique<Ui::ScreenFactory>(*pools, screenParent);
    popups = std::make_shared<Ui::GameplayScreenPopups>(*screenFactory, [] { return nullptr; });
    container.Bind<Ui::GameplayScreenPopups>().FromInstance(popups);

    // The off-screen indicators of the survivor kind.
    indicatorKind = std::make_shared<Core::ScriptableIdAsset>();
    indicatorKind->SetGuid("7e2a4c6b8d0f4e1a9c3b5d7f9a1c3e50");
    const Core::ScriptableId& kind = indicatorKind->Id();
    Engine::GameObject* indicatorTemplate = templates->CreateChild("SurvivorIndicator");
    Engine::GameObject* rotation = indicatorTemplate->CreateChild("Rotation");
    auto* icon = rotation->CreateChild("Icon")->AddComponent<Engine::Image>();
    indicatorTemplate->AddComponent<Indicators::OffscreenIndicator>()->SetParts(icon, rotation->GetTransform(), 0.8f);
    Engine::GameObject* indicatorPoolObject = scene->CreateGameObject("Indicators");
    auto* indicatorPool = indicatorPoolObject->AddComponent<Indicators::OffscreenIndicatorsPool>();
    indicatorPool->SetBindings({{kind, indicatorTemplate}});
    indicatorPool->Construct(container);
    Engine::Transform* indicatorCanvas = scene->CreateGameObject("IndicatorCanvas")->GetTransform();
    indicators = std::make_shared<Indicators::OffscreenIndicatorsService>(
        Indicators::OffscreenIndicatorsServiceArgs{indicatorCanvas, indicatorPool}, hudWorld, hudExpeditions);
    container.Bind<Indicators::OffscreenIndicatorsService>().FromInstance(indicators);

    // Only the Mechanic's id has an icon. MakeSurvivor hands over whatever this pointer holds at
    // that moment, so a test that wants other data must replace it before making the survivor.
    survivorsData = std::make_shared<SurvivorsData>(std::vector<SurvivorInfo>{SurvivorInfo(mechanicId, "MechanicIcon")});
    // The container gets the same object that tests write to, so a change of `questEnemies`
    // reaches code that has resolved the interface.
    container.Bind<ISurvivorExpeditions>().FromInstance(std::static_pointer_cast<ISurvivorExpeditions>(expeditions));
    container.Bind<Ui::BillboardPresenterFactory>().FromInstance(std::make_shared<Ui::BillboardPresenterFactory>(nullptr));

    // Crawlers for the spawners that send some.
    auto crawlerId = std::make_shared<CreatureId>();
    crawlerId->SetGuid(Core::Guid::NewGuid());
    creatures->SetBindings({{*crawlerId, MakeEnemyObject("CrawlerTemplate", templates, crawlerId)}});
    crawler = crawlerId;

    tables->Table("en", "English");
    SelectEnglish();
}

// Called by the constructor, and again by tests that add entries to `tables` and want settings
// built over them.
void SurvivorsArena::SelectEnglish() {
    auto fresh = std::make_shared<Engine::LocalizationSettings>(std::vector<Engine::Locale>{Engine::Locale("en", "English")}, tables);
    fresh->SetSelectedLocale(Engine::Locale::FromCode("en"));
    // The new settings become current before the assignment below releases the old ones. The other
    // way round, the current pointer would for a moment refer to a destroyed object.
    Engine::LocalizationSettings::SetCurrent(fresh.get());
    localization = std::move(fresh);
}

// Disposes the registry first, while the popups and indicators its objects use still exist, then
// clears those. Two more frames let work already under way finish with the localization still in
// place. The current settings are reset last, before the member that owns them is destroyed.
SurvivorsArena::~SurvivorsArena() {
    registry->Dispose();
    popups->Clear();
    indicators->Dispose();
    loop.Step(2);
    Engine::LocalizationSettings::SetCurrent(nullptr);
}

// The returned pointers are views into objects owned by the scene. `unlock` and `dialog` stay null
// unless the options ask for them.
SurvivorsArena::Survivor SurvivorsArena::MakeSurvivor(glm::vec3 at, const Options& options) {
    Survivor s;
    Engine::GameObject* object = root->CreateChild("Mechanic");
    object->GetTransform()->SetPosition(at);
    s.agent = object->AddComponent<Engine::NavMeshAgent>();
    // With no stopping distance the walk ends on the exit point itself. At this acceleration the
    // speed of 4 is reached in 4 / 1000 = 0.004 seconds, so walking time is practically distance
    // divided by speed: 8 units take about 2 seconds.
    s.agent->SetStoppingDistance(0);
    s.agent->SetAcceleration(1000);
    // The agent starts switched off and is enabled for the walk. A survivor that has nowhere to
    // walk to keeps it off.
    s.agent->SetEnabled(false);
    auto* idProvider = object->AddComponent<World::WorldObjectIdProvider>();
    // Survivors made without an id all share the Mechanic's, and with it one saved record, so a
    // test should not have two of them registered together. The config record is "Mechanic"
    // whichever id is chosen.
    idProvider->SetId(options.id ? options.id : mechanicId);
    auto* config = object->AddComponent<World::ConfigIdProvider>();
    config->SetId("Mechanic");
    s.flow = object->AddComponent<SurvivorFlow>();
    s.flow->SetIdProvider(idProvider);
    s.flow->SetConfigIdProvider(config);
    s.flow->SetAgent(s.agent);
    s.flow->SetSpeed(4.0f);
    s.flow->SetExitPointId(options.exitId);
    s.flow->SetSurvivorsData(survivorsData);
    if (!options.textEntry.empty())
        s.flow->SetTextLocalized(Localization::DynamicLocalizationBinding(Engine::LocalizedString("Survivors", options.textEntry)));
    s.animations = object->AddComponent<SurvivorAnimations>();
    s.viewRoot = object->CreateChild("View");
    Engine::GameObject* skinRoot = s.viewRoot->CreateChild("SkinRoot");
    s.textRoot = s.viewRoot->CreateChild("Text");
    s.text = s.textRoot->AddComponent<Engine::Text>();
    s.textRoot->AddComponent<Ui::Billboard>()->SetRoots({s.textRoot->GetTransform()});
    s.view = object->AddComponent<SurvivorView>();
    s.view->SetParts(s.animations, s.text, s.viewRoot->GetTransform(), skinRoot->GetTransform());
    if (options.indicator)
        s.view->SetOffscreenIndicatorId(indicatorKind);
    // Asking for the type None still adds the component. Leaving the option out adds none, which
    // is a different case.
    if (options.unlock) {
        s.unlock = object->AddComponent<SurvivorUnlock>();
        s.unlock->SetType(*options.unlock);
    }
    if (options.dialogue) {
        s.dialog = object->AddComponent<ScriptedDialogView>();
        object->AddComponent<SurvivorDialogue>();
    }
    Engine::GameObject* zone = object->CreateChild("Zone");
    auto* sphere = zone->AddComponent<Engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(2.0f);
    s.interactable = zone->AddComponent<SurvivorInteractable>();
    return s;
}

// Registered but not run. Registration is what lets a survivor find the marker by its id; an exit
// id that no registered object carries is treated as no exit at all.
World::WorldObjectFlow* SurvivorsArena::MakeMarker(const std::string& name, glm::vec3 at) {
    Engine::GameObject* object = root->CreateChild(name);
    object->GetTransform()->SetPosition(at);
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* flow = object->AddComponent<World::WorldObjectFlow>();
    flow->SetIdProvider(id);
    registry->AddObject(*flow);
    return flow;
}

// The place has an id of its own and knows its survivor only by `survivorId`, so it can be built
// before the survivor, or without one in the level.
SurvivorsArena::Place SurvivorsArena::MakePlace(std::shared_ptr<World::WorldObjectId> survivorId) {
    Place p;
    Engine::GameObject* object = root->CreateChild("Garage");
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    p.flow = object->AddComponent<World::WorldObjectFlow>();
    p.flow->SetIdProvider(id);
    auto* animations = object->AddComponent<SurvivorAnimations>();
    Engine::GameObject* spot = object->CreateChild("Spot");
    p.toolbox = object->CreateChild("Toolbox");
    p.lamp = object->CreateChild("WorkLamp");
    p.place = object->AddComponent<SurvivorBuildingPlace>();
    p.place->SetParts(std::move(survivorId), animations, spot->GetTransform(), {p.toolbox, p.lamp});
    return p;
}

// Used where only the saved count matters, since no new deaths are added to it.
EnemySpawner* SurvivorsArena::AddQuietSpawner(int savedDeaths) {
    return AddSpawner("QuietSpawner", savedDeaths);
}

// The counter gives every spawner object a distinct name, and the fresh id gives it a record of
// its own, so the deaths of several spawners add up instead of overwriting each other.
EnemySpawner* SurvivorsArena::AddSpawner(const std::string& configId, int savedDeaths) {
    Engine::GameObject* object = root->CreateChild("Spawner_" + std::to_string(++spawners));
    auto spawnerId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(spawnerId);
    auto* config = object->AddComponent<World::ConfigIdProvider>();
    config->SetId(configId);
    auto* flow = object->AddComponent<EnemySpawnerFlow>();
    flow->SetIdProvider(id);
    flow->SetConfigIdProvider(config);
    auto* skinConfigs = object->AddComponent<EnemySkinIdConfigProvider>();
    skinConfigs->Skins().push_back({skinId, crawler, "Crawler"});
    auto* spawner = object->AddComponent<EnemySpawner>();
    spawner->SetSkinConfigs(skinConfigs);
    object->CreateChild("Point")->GetTransform()->SetPosition({-8, 0, -8});
    // Written before the spawner is registered, so whatever reads the record from then on finds
    // the deaths already there.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *spawnerId)
        ->SetValue(savedDeaths);
    registry->AddObject(*flow);
    return spawner;
}

// Sets the flag as if an earlier run had saved it. Call it before adding the place or starting the
// survivor: the place reads the flag at init and the survivor when it runs.
void SurvivorsArena::MarkRescued(const World::WorldObjectId& id) {
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::SurvivorPersistentComponent>(*level, id)->IsUnlocked =
        true;
}

} // namespace Tarnvale::Gameplay::Combat::Testing
