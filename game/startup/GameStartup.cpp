/*
 * Brings the game up on an engine the app has already built, and takes it down again. Content
 * types have to be registered before Start, which loads the run-wide template made of them. Start
 * fills a container with the engine's services, makes it the scene manager's root resolver and
 * creates the run-wide context on top. The run-wide accessors go through that context, so a null
 * _context means there is no run. Stop steps the loop itself while it tears things down, because
 * save writes and cancelled tasks finish on loop frames.
 */
#include "game/startup/GameStartup.h"

#include "engine/platform/Keyboard.h"
#include "engine/timeline/TimelineRegistration.h"
#include "engine/ui/EventSystem.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/SpriteAddresses.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/DesktopClipboard.h"
#include "engine/platform/IClipboard.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StreamingAssets.h"
#include "engine/platform/SystemUtcClock.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/NavRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextFormat.h"
#include "engine/tween/TweenManager.h"
#include "game/cheats/CheatsRegistration.h"
#include "game/core/utils/numbers/AcronymedPrintCustomFormatter.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/offers/OffersRegistration.h"
#include "game/expeditions/ExpeditionsRegistration.h"
#include "game/quests/QuestsRegistration.h"
#include "game/shop/ShopRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/consumables/ConsumablesRegistration.h"
#include "game/interaction/InteractionRegistration.h"
#include "game/localization/LocalizationRegistration.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/player/PlayerRegistration.h"
#include "game/presentation/FeedbackRegistration.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/hud/HudRegistration.h"
#include "game/progression/ProgressionRegistration.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/services/ServicesRegistration.h"
#include "game/startup/StartupRegistration.h"
#include "game/startup/level/GameplayStartup.h"
#include "game/startup/project/TarnSceneObjectContext.h"
#include "game/startup/project/PersistenceModules.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/startup/project/TarnProjectContext.h"
#include "game/startup/project/WallClockStreamingAssets.h"
#include "game/world/WorldRegistration.h"

namespace Tarnvale::Startup {

namespace {
/// A shared pointer to an object the app owns: the container hands it out, never frees it.
template <typename T>
std::shared_ptr<T> Borrowed(T* object) {
    // The aliasing constructor with an empty owner stores the pointer without a control block, so
    // no count is kept and no deleter runs. A weak_ptr made from the result counts as expired at
    // once, so such objects must be held by shared or raw pointer.
    return std::shared_ptr<T>(std::shared_ptr<T>(), object);
}

// Each family adds its own saved component types to one shared registry, which Start binds inside
// PersistenceModules. A family left out here would be unknown to that registry.
std::shared_ptr<Persistence::PersistentComponentRegistry> MakeGameComponents() {
    auto registry = std::make_shared<Persistence::PersistentComponentRegistry>();
    Persistence::RegisterPersistentComponents(*registry);
    RegisterStartupPersistentComponents(*registry);
    Services::RegisterServicesPersistentComponents(*registry);
    Localization::RegisterLocalizationPersistentComponents(*registry);
    return registry;
}
} // namespace

GameStartup::GameStartup() = default;

// Gives the current tween and animator slots back only if they still hold this instance's
// managers; one installed later by someone else stays. The slots take raw pointers, so they must
// be reset before the shared pointers here are released. If Start found a manager already in
// place, the member is null and nothing is touched.
GameStartup::~GameStartup() {
    if (_tweens && Engine::TweenManager::TryCurrent() == _tweens.get())
        Engine::TweenManager::SetCurrent(_previousTweens);
    if (_animators && Engine::AnimatorSystem::TryCurrent() == _animators.get())
        Engine::AnimatorSystem::SetCurrent(_previousAnimators);
}

// Each guarded family is probed by one type name that stands for the whole of it. If that name is
// found, the rest of the family is skipped too, so whoever registers a family early must register
// it whole.
void GameStartup::RegisterContentTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    // The app registers some engine families itself; each is registered once, whoever comes first.
    if (!components.Find("MeshRenderer"))
        Engine::RegisterRenderTypes(components, assets);
    if (!components.Find("RectTransform"))
        Engine::RegisterUiTypes(components);
    if (!components.Find("AudioSource"))
        Engine::RegisterAudioTypes(components, assets);
    if (!components.Find("BoxCollider"))
        Engine::RegisterPhysicsTypes(components);
    if (!components.Find("NavMeshAgent"))
        Engine::RegisterNavTypes(components);
    if (!components.Find("Animator"))
        Engine::RegisterAnimTypes(components, assets);
    if (!components.Find("PlayableDirector"))
        Engine::RegisterTimelineTypes(components, assets);
    if (!components.Find("WorldObjectFlow"))
        World::RegisterWorldTypes(components, assets);
    if (!components.Find("SimplePopupScreen"))
        Gameplay::Ui::RegisterPresentationTypes(components);
    if (!components.Find("GameplayScreen"))
        Gameplay::Hud::RegisterHudTypes(components);
    // These calls have no probe and run each time, so calling this method again relies on every
    // one of them accepting types that are already registered.
    Gameplay::RegisterFeedbackTypes(components, assets);
    Gameplay::Interaction::RegisterInteractionTypes(components, assets);
    Gameplay::Player::RegisterPlayerTypes(components, assets);
    Gameplay::Combat::RegisterCombatTypes(components, assets);
    Gameplay::Buildings::RegisterBuildingsTypes(components, assets);
    Gameplay::OneTimeResource::Consumable::RegisterOffersTypes(components);
    Gameplay::Expeditions::RegisterExpeditionsTypes(components, assets);
    Gameplay::Tutorial::RegisterProgressionTypes(components);
    Gameplay::Quests::RegisterQuestsTypes(components, assets);
    Shop::RegisterShopTypes(assets);
    Shop::RegisterShopComponents(components);
    if (!components.Find("LocalizationInstaller"))
        Localization::RegisterLocalizationTypes(components, assets);
    // The consumables' assets and components are probed apart, because either half may have been
    // registered without the other.
    if (!assets.Find("ConsumablesData"))
        Consumables::RegisterConsumablesTypes(assets);
    if (!components.Find("ConsumablesInstaller"))
        Consumables::RegisterConsumablesComponents(components);
    if (!assets.Find(Persistence::PersistenceData::kAssetTypeName))
        Persistence::RegisterPersistenceAssets(assets);
    RegisterStartupContent(components, assets);
    RegisterStartupInstallers();
    Project::Cheats::RegisterCheatsContent(components, assets);
    Services::RegisterServicesInstallers();
    Services::RegisterServicesComponents(components);
    Services::RegisterServicesAssets(assets);
    Engine::TextFormat::RegisterFormatter(Utils::AcronymedPrintCustomFormatter::FormatName,
                                          Utils::AcronymedPrintCustomFormatter::Instance());
}

void GameStartup::Start(GameStartupArgs args) {
    // The container pointer doubles as the started flag. It is set only once the context exists,
    // so a Start that threw doesn't trip this check. Stop leaves it set, so a stopped instance
    // refuses a second run.
    if (_engineContainer)
        throw Engine::InvalidOperationException("GameStartup.Start was already called.");
    if (!args.Loop || !args.Scenes || !args.Content || !args.Application)
        throw Engine::ArgumentNullException("GameStartupArgs needs the loop, the scenes, the content and the application.");
    auto& application = *args.Application;
    if (!args.UtcClock)
        args.UtcClock = std::make_shared<Engine::SystemUtcClock>();
    if (!args.Haptics)
        args.Haptics = std::make_shared<Engine::DesktopHaptics>();
    if (!args.StreamingAssets)
        args.StreamingAssets = std::make_shared<Engine::StreamingAssets>(application.StreamingAssetsPath(), args.Loop);
    if (!args.Prefs)
        args.Prefs = std::make_shared<Engine::PlayerPrefs>(application.PersistentDataPath() / Engine::PlayerPrefs::FileName);
    // Comes after the default is chosen, so the wrapper covers the caller's source and the default
    // alike.
    args.StreamingAssets = std::make_shared<WallClockStreamingAssets>(std::move(args.StreamingAssets), args.Loop);
    // A missing settings file is no error: Settings stays null and BuildSettings is left unbound
    // further down.
    if (!args.Settings) {
        const auto settingsFile = Engine::BuildSettings::DefaultPath(application.ContentRoot());
        if (std::filesystem::exists(settingsFile))
            args.Settings = std::make_shared<Engine::BuildSettings>(Engine::BuildSettings::Load(settingsFile));
    }
    if (args.Settings)
        if (auto identifier = args.Settings->TryGet(Engine::Application::ApplicationIdentifierSetting))
            application.SetApplicationIdentifier(*identifier);
    // A manager that is already current belongs to someone else: it is used as it is, and neither
    // attached, anchored nor reset here. A non-null _tweens therefore means this instance made it.
    // The animators below follow the same rule.
    if (!Engine::TweenManager::TryCurrent()) {
        _tweens = std::make_shared<Engine::TweenManager>();
        _tweens->Attach(*args.Loop);
        _previousTweens = Engine::TweenManager::SetCurrent(_tweens.get());
    }
    // The creatures' and the buildings' animators play on the frame loop.
    if (!Engine::AnimatorSystem::TryCurrent()) {
        _animators = std::make_shared<Engine::AnimatorSystem>();
        _animators->Attach(*args.Loop);
        _previousAnimators = Engine::AnimatorSystem::SetCurrent(_animators.get());
    }

    // The app's objects are bound as borrowed pointers, while the services held by shared pointer
    // are co-owned by the container.
    auto engine = std::make_shared<Engine::DiContainer>();
    engine->Bind<Engine::PlayerLoop>().FromInstance(Borrowed(args.Loop));
    engine->Bind<Engine::SceneManager>().FromInstance(Borrowed(args.Scenes));
    engine->Bind<Engine::ContentDatabase>().FromInstance(Borrowed(args.Content));
    engine->Bind<Engine::Application>().FromInstance(Borrowed(args.Application));
    engine->Bind<Engine::IUtcClock>().FromInstance(args.UtcClock);
    if (args.Content)
        engine->Bind<Engine::ISpriteAddresses>().FromInstance(std::make_shared<Engine::SpriteAddresses>(*args.Content));
    engine->Bind<Engine::IHaptics>().FromInstance(args.Haptics);
    engine->Bind<Engine::IStreamingAssets>().FromInstance(args.StreamingAssets);
    engine->Bind<Engine::PlayerPrefs>().FromInstance(args.Prefs);
    // Without a window the clipboard is the process's own, so a headless paste reads what it set.
    engine->Bind<Engine::IClipboard>().FromInstance(
        std::static_pointer_cast<Engine::IClipboard>(std::make_shared<Engine::DesktopClipboard>()));
    // Without settings there is no binding at all, so services have to ask for BuildSettings as an
    // optional dependency.
    if (args.Settings)
        engine->Bind<Engine::BuildSettings>().FromInstance(args.Settings);
    engine->Bind<Engine::EventSystem>().FromInstance(args.Events ? Borrowed(args.Events)
                                                                 : std::make_shared<Engine::EventSystem>());
    engine->Bind<Engine::Keyboard>().FromInstance(args.Keyboard ? Borrowed(args.Keyboard)
                                                                : std::make_shared<Engine::Keyboard>());
    // One physics world for the run: the colliders of every level find it when they awake, and its
    // fixed step tells the trigger listeners. It leaves the loop when the run-wide scope ends.
    auto physics = std::make_shared<Engine::PhysicsScene>();
    physics->Attach(*args.Loop);
    engine->Bind<Engine::PhysicsScene>().FromInstance(physics);
    // One navigation world for the run: each level's surfaces add their meshes when the level bakes
    // them and take them out when the level's scene goes.
    engine->Bind<Engine::NavMeshWorld>().FromInstance(std::make_shared<Engine::NavMeshWorld>());
    engine->Bind<PersistenceModules>().FromInstance(std::make_shared<PersistenceModules>(PersistenceModules{{MakeGameComponents()}}));
    // Comes after the last engine binding and before the container is offered as the root
    // resolver, so the run-wide scope is built on a complete set.
    engine->Initialize();

    Engine::GameObject* projectTemplate = args.Content->LoadTemplate(args.ProjectTemplate);
    auto* authored = projectTemplate->GetComponent<TarnProjectContext>();
    if (!authored)
        throw Engine::InvalidOperationException("The run-wide template '" + args.ProjectTemplate +
                                                "' has no TarnProjectContext on its root.");
    // The extra installers join the template's context before Create is given the template, so
    // they take part in building the scope.
    for (auto& installer : args.ProjectInstallers)
        authored->AddInstaller(std::move(installer));

    // The run-wide container is made on top of the engine's services.
    Engine::IResolver* previousRoot = args.Scenes->RootResolver();
    // Has to be set before Create, which is given only the scene manager and the template and so
    // reaches the engine's services through this resolver.
    args.Scenes->SetRootResolver(engine.get());
    try {
        // The downcast rests on the check above that the template's root carries a
        // TarnProjectContext.
        _context = static_cast<TarnProjectContext*>(Engine::ProjectContext::Create(*args.Scenes, *projectTemplate));
    } catch (...) {
        // No member owns the engine container yet, so it may die as the exception leaves. Putting
        // the earlier resolver back keeps the scene manager from holding a dangling raw pointer.
        args.Scenes->SetRootResolver(previousRoot);
        throw;
    }
    // The context shares ownership of the engine container and of the managers made here, so they
    // last as long as the run-wide scope even if this GameStartup is destroyed first.
    _context->AddLifetimeAnchor(engine);
    if (_tweens)
        _context->AddLifetimeAnchor(_tweens);
    if (_animators)
        _context->AddLifetimeAnchor(_animators);
    // The members are written last, so a failed Start leaves no half-made run for Stop or the
    // accessors to find.
    _engineContainer = std::move(engine);
    _scenes = args.Scenes;
    _loop = args.Loop;
    _application = args.Application;
}

// Both services are looked up in the run-wide container, and one that isn't bound counts as not
// saving. So does a storage of another kind than LocalPersistenceStorageService, because the cast
// then gives null.
bool GameStartup::IsSaving() const {
    auto* container = ProjectContainer();
    if (!container)
        return false;
    auto saving = [](Persistence::PersistenceService* service) {
        auto* storage = service ? dynamic_cast<Persistence::LocalPersistenceStorageService*>(&service->Storage()) : nullptr;
        return storage && storage->IsSaving();
    };
    // The shared pointers from TryResolve are temporaries that live to the end of the full
    // expression, so the raw pointers stay valid during the check.
    return saving(container->TryResolve<Persistence::SharedPersistenceService>().get()) ||
           saving(container->TryResolve<Persistence::LevelPersistenceService>().get());
}

// Returns at once when there is no run, which also covers a second call, since _context is cleared
// below.
void GameStartup::Stop() {
    if (!_context)
        return;
    // A target of 30 gives steps of about 0.033 s. Zero or a negative target falls back to 60,
    // about 0.017 s, which also avoids dividing by zero.
    const int fps = _application->TargetFrameRate() > 0 ? _application->TargetFrameRate() : 60;
    const float frameTime = 1.0f / static_cast<float>(fps);
    // Writes resume on the loop when they end: the loop must see them through.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(StopSaveWaitSeconds);
    // The deadline is in real time because stepped time runs ahead of it: each pass sleeps at
    // least 1 ms but steps a whole frame. At 60 fps, five seconds allow up to 5000 passes, or
    // about 83 s of game time. The sleep also leaves the writing thread room to work.
    while (IsSaving() && std::chrono::steady_clock::now() < deadline) {
        _loop->Step(frameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Climbs to the topmost parent, so that the whole hierarchy holding the context goes, not just
    // the context's own object.
    Engine::GameObject* holder = _context->GetGameObject();
    while (holder->Parent())
        holder = holder->Parent();
    // The level scenes go with it: their scopes hold the run-wide services (the storages among them).
    const std::vector<Engine::Scene*> loaded = _scenes->LoadedScenes();
    for (auto* scene : loaded)
        _scenes->UnloadScene(scene);
    Engine::GameObject::Destroy(holder);
    // From here IsSaving returns false whatever is being written, because it finds no container.
    // That is why the second wait below watches the thread pool instead.
    _context = nullptr;
    // Their objects go at once, as a level switch's do at the end of its frame: a frame stepped first
    // would run the level's loops on objects already marked destroyed (a weapon's attack asking its
    // destroyed owner). The frames after only let the cancelled tasks unwind.
    _scenes->TickEndOfFrame();
    for (int frame = 0; frame < StopFrames; ++frame)
        _loop->Step(frameTime);
    // The unload's own last writes (a level's saves as its objects go) resume on this loop when they
    // end: the loop must outlive them too, or their return lands on a loop already gone.
    Engine::ThreadPool& pool = Engine::ThreadPool::Shared();
    // A fresh deadline, so the two waits together can take about ten seconds. The pool is shared,
    // so unrelated work on it also prolongs this wait.
    const auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(StopSaveWaitSeconds);
    while (!pool.IsIdle() && std::chrono::steady_clock::now() < drainDeadline) {
        _loop->Step(frameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A task may finish after the loop's last step but before the idle check. This extra frame
    // lets its continuation run.
    _loop->Step(frameTime);
}

Engine::DiContainer* GameStartup::ProjectContainer() const {
    return _context ? _context->Container() : nullptr;
}

// Searches the loaded scenes on each call and caches nothing, so a replaced level is never
// returned from memory. Any missing link, from the scene's resolver to the level's context, moves
// on to the next scene, as does a level object already marked destroyed. The first scene with a
// complete chain wins.
Engine::DiContainer* GameStartup::LevelContainer() const {
    if (!_scenes)
        return nullptr;
    for (Engine::Scene* scene : _scenes->LoadedScenes()) {
        auto* container = dynamic_cast<Engine::DiContainer*>(scene->Resolver());
        auto gameplay = container ? container->TryResolve<GameplayStartup>() : nullptr;
        Engine::GameObject* level = gameplay ? gameplay->LevelObject() : nullptr;
        auto* context = level && !level->IsDestroyed() ? level->GetComponent<TarnSceneObjectContext>() : nullptr;
        if (context && context->Container())
            return context->Container();
    }
    return nullptr;
}

// The shared pointer from Resolve ends with the return statement, so the reference relies on the
// container keeping its instance. Don't hold it past Stop.
LevelsLoadService& GameStartup::Levels() const {
    if (!ProjectContainer())
        throw Engine::InvalidOperationException("GameStartup is not started.");
    return *ProjectContainer()->Resolve<LevelsLoadService>();
}

// Throws after Stop as well as before Start, since both leave no run-wide container.
ProjectStartup& GameStartup::Startup() const {
    if (!ProjectContainer())
        throw Engine::InvalidOperationException("GameStartup is not started.");
    return *ProjectContainer()->Resolve<ProjectStartup>();
}

} // namespace Tarnvale::Startup
