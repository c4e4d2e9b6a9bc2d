#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AnimatorSystem;
class Application;
class AssetTypeRegistry;
class BuildSettings;
class ComponentTypeRegistry;
class ContentDatabase;
class DiContainer;
class EventSystem;
class IHaptics;
class IInstaller;
class IStreamingAssets;
class IUtcClock;
class Keyboard;
class PlayerLoop;
class PlayerPrefs;
class SceneManager;
class TweenManager;
} // namespace Engine

namespace Tarnvale::Persistence {
class PersistentComponentRegistry;
}

namespace Tarnvale::Startup {

class LevelsLoadService;
class ProjectStartup;
class TarnProjectContext;

/// What the app hands the game. The loop, scenes, content and application must outlive the
/// GameStartup's run-wide scope; the optional services default to the desktop ones.
struct GameStartupArgs {
    Engine::PlayerLoop* Loop = nullptr;
    Engine::SceneManager* Scenes = nullptr;
    Engine::ContentDatabase* Content = nullptr;
    /// Persistent data folder, content root (StreamingAssets/Configs.json) and debug-build flag.
    Engine::Application* Application = nullptr;
    /// Null: SystemUtcClock.
    std::shared_ptr<Engine::IUtcClock> UtcClock;
    /// Null: DesktopHaptics.
    std::shared_ptr<Engine::IHaptics> Haptics;
    /// Null: StreamingAssets over Application's StreamingAssets folder. Either way its reads time
    /// out on the wall clock (WallClockStreamingAssets), not on the loop's stepped time.
    std::shared_ptr<Engine::IStreamingAssets> StreamingAssets;
    /// Null: PlayerPrefs of "<persistent data>/prefs.json".
    std::shared_ptr<Engine::PlayerPrefs> Prefs;
    /// Null: "content/settings/BuildSettings.json" under the content root when that file exists,
    /// else none (the services then read only the environment's overrides).
    std::shared_ptr<Engine::BuildSettings> Settings;
    /// The UI events whose primary pointer (pointer 0) the joystick samples; must outlive the run.
    /// Null: one of the run's own that nothing feeds.
    Engine::EventSystem* Events = nullptr;
    /// The keys held, steering the player as the joystick does; must outlive the run. Null: one of
    /// the run's own that nothing presses.
    Engine::Keyboard* Keyboard = nullptr;
    /// The run-wide template (content/templates/<name>.template.json).
    std::string ProjectTemplate = "ProjectContext";
    /// Run after the authored run-wide installers (tests replace bindings here).
    std::vector<std::shared_ptr<Engine::IInstaller>> ProjectInstallers;
};

/// The game's one entry: registers the game's content types once, then builds the run-wide scope
/// from the run-wide template, whose ProjectStartup brings the run to the stored level over the
/// next frames. The app only steps the loop afterwards; nothing is called per frame.
///
/// Lifetime: the run-wide scope lives on its object in the surviving-objects scene and keeps the
/// engine services it was made on; it ends in Stop(), or with the scene manager. The loop,
/// scenes, content and application given to Start must outlive it.
class GameStartup {
public:
    GameStartup();
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    /// Registers every component, asset and installer type the shipped content names (engine
    /// render types, persistence, start-up) and the "ACR" number formatter. Safe to call again.
    static void RegisterContentTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

    /// Builds the run-wide scope and starts the start-up sequence. Throws what building the scope
    /// throws (a bad template, a missing binding); then nothing of it stays. Once per instance.
    void Start(GameStartupArgs args);
    /// Frames Stop runs after ending the run, for every cancelled loop to unwind (a task still
    /// waiting when the frame loop goes away is never resumed).
    static constexpr int StopFrames = 3;
    /// The longest Stop waits, in real seconds, for save writes still running.
    static constexpr double StopSaveWaitSeconds = 5.0;

    /// Ends the run; called outside a frame, after the last one, while the loop, scenes and content
    /// still exist. Steps the loop itself: while a save write runs (at most StopSaveWaitSeconds),
    /// then, after destroying the loaded level scenes and the run-wide scope (services disposed,
    /// the level token and the storages' save loops cancelled), StopFrames more frames, and then
    /// until the shared thread pool is idle (at most StopSaveWaitSeconds again), so that a write
    /// the unload started comes back to a loop that still exists.
    void Stop();
    /// True while a storage writes a save file on the thread pool.
    bool IsSaving() const;

    /// The run-wide container; null before Start and after Stop.
    Engine::DiContainer* ProjectContainer() const;
    /// The level object scope of the loaded level (its ledger, its HUD); null before a level was
    /// made and after Stop. Valid until the next level load replaces the scene.
    Engine::DiContainer* LevelContainer() const;
    /// The level loader and the start-up of the run (throw InvalidOperationException before Start).
    LevelsLoadService& Levels() const;
    ProjectStartup& Startup() const;

private:
    std::shared_ptr<Engine::DiContainer> _engineContainer;
    std::shared_ptr<Engine::TweenManager> _tweens;
    Engine::TweenManager* _previousTweens = nullptr;
    std::shared_ptr<Engine::AnimatorSystem> _animators;
    Engine::AnimatorSystem* _previousAnimators = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Engine::PlayerLoop* _loop = nullptr;
    Engine::Application* _application = nullptr;
    TarnProjectContext* _context = nullptr;
};

} // namespace Tarnvale::Startup
