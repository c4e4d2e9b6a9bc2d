#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/MobileAnalyticsStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/platform/IUtcClock.h"
#include "engine/ui/EventSystem.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/steps/PlayerMoveTutorialStep.h"
#include "game/world/WorldObjectsService.h"
#include "game/startup/GameStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/project/LoadingScreen.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/startup/standins/StandinCallLog.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// One analytics event as it reached the mobile-analytics SDK: its name and its parameters.
struct AnalyticsEvent {
    std::string Name;
    nlohmann::json Parameters;
};

/// One run of the game as the app boots it, headless, on the shipped content, saving into a data
/// folder that may be shared with a later run (an app restart).
class StartupHarness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// The seed a scripted run takes when its script names none.
    static constexpr std::uint32_t kDefaultSeed = 1;

    /// `seed`: where the run-wide random engine starts, so the content a level draws is the same
    /// each run whatever the tests before this one drew.
    explicit StartupHarness(std::filesystem::path dataDir, std::uint32_t seed = kDefaultSeed) : _loop(kFrameTime) {
        Utils::Random::EngineRandom::SetSeed(seed);
        _application.SetPersistentDataPath(std::move(dataDir));
        _application.SetContentRoot(SourceDir() / "content");
        _application.SetIsDebugBuild(true);
        Startup::GameStartup::RegisterContentTypes(_components, _assets);
        _content = std::make_unique<Engine::ContentDatabase>(_application.ContentRoot(), _components, _assets, _scenes);
        _scenes.AddSceneSource(_content.get());
    }
    ~StartupHarness() {
        _game.Stop();
        _scenes.RemoveSceneSource(_content.get());
        Engine::Log::SetEnabled(true);
    }

    /// Boots the game the way the app does.
    /// `utcClock` null: the system clock.
    void Start(std::vector<std::shared_ptr<Engine::IInstaller>> installers = {},
               std::shared_ptr<Engine::IStreamingAssets> streamingAssets = nullptr,
               std::shared_ptr<Engine::IUtcClock> utcClock = nullptr) {
        Startup::GameStartupArgs args;
        args.Loop = &_loop.Loop();
        args.Scenes = &_scenes;
        args.Content = _content.get();
        args.Application = &_application;
        args.Events = &_events;
        args.Keyboard = &_keyboard;
        args.StreamingAssets = std::move(streamingAssets);
        args.UtcClock = std::move(utcClock);
        args.ProjectInstallers = std::move(installers);
        _game.Start(std::move(args));
    }

    /// Steps frames until `condition` holds, giving the thread pool (config parse, save writes)
    /// time to come back; false when it never held. The bound is generous: on a loaded machine the
    /// pool's work (a level's save on leaving) can take thousands of short frames.
    template <typename Condition>
    bool RunUntil(Condition&& condition, int maxFrames = 10000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition())
                return true;
            _loop.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }
    /// As a player waits: until the first level runs, past its start cutscenes.
    bool RunUntilStarted() {
        return RunUntil([this] { return (Startup().IsCompleted() && !Levels().IsLoading()) || Startup().IsFailed(); });
    }
    /// Steps until the level's guided chain has ended or shows its step's task with no start focus
    /// running (a focus holds the player's input for its second), as a player waits for it. The
    /// harness draws no frames, so the camera's blend to the focus is moved on here. The joystick's
    /// lesson, which shows no task, is passed as a player does: W held until the player moves.
    bool RunUntilGuidanceSettled() {
        bool moved = false;
        const bool settled = RunUntil(
            [this, &moved] {
                AdvanceCameraBlends();
                Engine::DiContainer* level = LevelContainer();
                auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
                auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
                if (!flow)
                    return false;
                if (flow->IsChainEnded())
                    return true;
                if (!moved && IsJoystickLesson(*flow)) {
                    auto* player = world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
                    moved = player && player->Motion() && player->Motion()->IsMoving().Value();
                    _keyboard.SetKey("W", !moved);
                    return false;
                }
                auto presenter = level->TryResolve<Gameplay::Tutorial::TutorialScreenPresenter>();
                if (!presenter || !presenter->Screen().IsShowing())
                    return false;
                return !presenter->ScreenFocus() || !presenter->ScreenFocus()->IsFocused();
            },
            600);
        if (!moved)
            _keyboard.SetKey("W", false);
        return settled;
    }
    /// The runner's current step is the joystick's first lesson.
    static bool IsJoystickLesson(const Utils::Tutorial::TutorialFlow& flow) {
        const int index = flow.CurrentTutorialStepIndex();
        const auto& steps = flow.Steps();
        return index >= 0 && index < static_cast<int>(steps.size()) && steps[static_cast<size_t>(index)] &&
               dynamic_cast<Gameplay::Tutorial::PlayerMoveTutorialStep*>(steps[static_cast<size_t>(index)]->Step()) != nullptr;
    }
    /// For tests of what the chain does not touch: the level's runner is stopped as its first step
    /// begins (the task screen open for the focuses others ask of it), before that step asks for
    /// the camera or the player's input; the chain then ends.
    bool StopGuidance() {
        Utils::Tutorial::TutorialFlow* flow = nullptr;
        const bool begun = RunUntil(
            [this, &flow] {
                Engine::DiContainer* level = LevelContainer();
                auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
                flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
                return flow && (flow->IsChainEnded() || flow->CurrentTutorialStepIndex() >= 0);
            },
            600);
        if (!begun)
            return false;
        if (!flow->IsChainEnded())
            flow->Stop();
        return RunUntil([flow] { return flow->IsChainEnded(); }, 60);
    }
    /// The running level's first world object of flow type T; null while no level runs.
    template <typename T>
    T* FindFlow() {
        Engine::DiContainer* level = LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<T>() : nullptr;
    }
    /// The object at `path` under the loaded scene root named `root`; null when there is none.
    Engine::Transform* FindUnder(const std::string& root, const std::string& path) {
        for (Engine::Scene* scene : Scenes().LoadedScenes())
            for (Engine::GameObject* object : scene->GetRootGameObjects())
                if (object->Name() == root)
                    return object->GetTransform()->Find(path);
        return nullptr;
    }
    /// Loads scene `name` unless it runs already, then runs until its player is spawned; false
    /// when either did not happen.
    bool LoadSceneWithPlayer(const std::string& name) {
        if (SceneName() != name) {
            auto load = Levels().LoadLevelAllAsync(name);
            if (!Complete(load))
                return false;
        }
        return SceneName() == name && RunUntil([this] { return FindFlow<Gameplay::Player::PlayerFlow>() != nullptr; }, 600);
    }
    /// Runs `task` to its end; false when it did not end.
    bool Complete(Engine::Task<>& task) {
        return RunUntil([&task] { return task.IsCompleted(); });
    }
    /// Enters expedition `index` of the running level's first expedition entry, as its enter
    /// button does, and runs until that scene plays; false when it never did.
    /// The way out shows the going-to-expeditions cutscene after the camera's blend to the car.
    /// Before the level's guided runner starts (its start delay): it starts at the slot named
    /// `name`, as with the slots before it done. False without a runner, such a slot, or once the
    /// runner has started.
    bool StartChainAt(const std::string& name) {
        Engine::DiContainer* level = LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
        if (!flow || !flow->State() || flow->CurrentTutorialStepContext())
            return false;
        const auto& steps = flow->Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] && steps[i]->GetGameObject()->Name() == name) {
                flow->State()->SetStep(static_cast<int>(i));
                flow->State()->SetProgress(0);
                return true;
            }
        return false;
    }
    bool EnterExpedition(int index = 0) {
        auto expeditions = LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        auto* entry = expeditions->GetExpeditionsFlowFirst();
        const std::string scene = entry->GetExpeditions().at(static_cast<size_t>(index)).Config.SceneName;
        expeditions->LoadExpedition(index, entry->GetId());
        const std::string from = SceneName();
        return RunUntil([&] {
            if (SceneName() == from)
                AdvanceCameraBlends();
            return SceneName() == scene && !Levels().IsLoading() && LevelContainer();
        });
    }
    /// The harness draws no frames: camera blends are moved on by hand.
    void AdvanceCameraBlends() {
        for (Engine::Scene* scene : Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* brain : root->GetComponentsInChildren<Engine::CameraBrain>(false))
                    brain->UpdateBrain(0.1f);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _loop.Step();
            _keyboard.EndFrame();
        }
    }

    template <typename T>
    std::shared_ptr<T> Resolve() {
        return _game.ProjectContainer()->Resolve<T>();
    }
    Startup::ProjectStartup& Startup() { return _game.Startup(); }
    /// The loaded level's object scope; null while none.
    Engine::DiContainer* LevelContainer() { return _game.LevelContainer(); }
    Startup::LevelsLoadService& Levels() { return _game.Levels(); }
    /// The lines an SDK stand-in wrote so far to "<data>/sdk/<name>.jsonl" (flushed first).
    std::vector<nlohmann::json> SdkLines(const std::string& name) {
        auto logs = Resolve<Engine::SdkCallLogs>();
        logs->FlushAll();
        std::vector<nlohmann::json> lines;
        std::ifstream in(logs->Folder() / (name + ".jsonl"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    /// Every event the run reported so far, in order.
    std::vector<AnalyticsEvent> Events() {
        std::vector<AnalyticsEvent> events;
        for (const auto& [name, json] : Resolve<Engine::MobileAnalyticsStandIn>()->Events())
            events.push_back({name, nlohmann::json::parse(json)});
        return events;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : Events())
            names.push_back(event.Name);
        return names;
    }
    Standins::StandinCallLog& Calls() { return *Resolve<Standins::StandinCallLog>(); }
    /// The loaded level scene's name, or "" when none.
    std::string SceneName() const {
        const auto& loaded = _scenes.LoadedScenes();
        return loaded.empty() ? "" : loaded.front()->Name();
    }

    Engine::Application& Application() { return _application; }
    Engine::SceneManager& Scenes() { return _scenes; }
    Engine::PlayerLoop& Loop() { return _loop.Loop(); }
    Engine::ContentDatabase& Content() { return *_content; }
    /// The pointer and the keys the game reads, as the app's window would fill them.
    Engine::EventSystem& Pointer() { return _events; }
    Engine::Keyboard& Keyboard() { return _keyboard; }

private:
    Engine::Application _application;
    Engine::EventSystem _events;
    Engine::Keyboard _keyboard;
    LoopStepper _loop;
    Startup::GameStartup _game;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneSystem{_loop.Loop(), _scenes};
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

} // namespace Tarnvale::Testing
