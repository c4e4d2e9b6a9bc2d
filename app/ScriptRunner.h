#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "app/ScriptFile.h"

namespace Engine {
class DebugOptionRegistry;
enum class LogLevel;
class EventSystem;
class GameObject;
class Keyboard;
class PlayerLoop;
class SceneManager;
class Transform;
} // namespace Engine

namespace Tarnvale::App {

/// What a script asks of the game that the engine alone cannot answer; the game's adapter
/// answers it. Every call is made between frames, on the main thread.
class IScriptWorld {
public:
    virtual ~IScriptWorld() = default;
    /// The level of that scene name is loaded and running (no load under way).
    virtual bool IsLevelRunning(const std::string& sceneName) = 0;
    /// The running level's amount of a consumable; none while no ledger is ready.
    virtual std::optional<double> ConsumableAmount(const std::string& name) = 0;
    /// The saved value of the component of that class on the object of that id, as its save file
    /// writes it, from either storage in memory; none when there is no such object or component.
    virtual std::optional<nlohmann::json> SavedValue(const std::string& id, const std::string& component) = 0;
    /// A probe a game folder registered; none when the name is unknown or it has no value now.
    virtual std::optional<nlohmann::json> Probe(const std::string& name) = 0;
    /// Gives to the running level's ledger. Empty: done; "wait": no ledger is ready yet; else why not.
    virtual std::string Give(const std::string& consumable, int amount) = 0;
    /// Asks the running level's guided runner to run chain slot `index` next (index >= 1), or the
    /// slot whose step object is named `name` when that is not empty, the slots before it passed
    /// over as completed. Empty: asked (or nothing left to move: the chain has ended); "wait": the
    /// runner has not begun its chain yet; else why not.
    virtual std::string Step(int index, const std::string& name) = 0;
    /// Starts loading a level by scene name (`index` < 0) or base index; empty, or why not.
    /// `expedition` >= 0 enters that expedition of the scene, whatever its state.
    virtual std::string Load(const std::string& sceneName, int index, int expedition) = 0;
};

/// Plays a script between frames: Before() applies the frame's input (pointer 0 through the
/// event system, keys through the keyboard), the host steps the frame, After() tests the
/// running step's conditions. Each step's start and end are logged with its JSON path and frame.
/// A failing step ends the script with Failure() naming the step, its path and why.
class ScriptRunner {
public:
    struct Services {
        Engine::PlayerLoop* Loop = nullptr;
        Engine::EventSystem* Events = nullptr;
        Engine::Keyboard* Keyboard = nullptr;
        Engine::SceneManager* Scenes = nullptr;
        IScriptWorld* World = nullptr;
        /// The debug options "set" and "cheat" reach; null: those steps fail.
        Engine::DebugOptionRegistry* Options = nullptr;
        /// Writes the last drawn picture to a file; null: no window, so a screenshot step fails.
        std::function<void(const std::string& file)> Screenshot;
    };

    ScriptRunner(ScriptFile script, Services services);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Before a frame: starts the steps due (the ones that take no frame run whole now) and
    /// applies the running step's input.
    void Before();
    /// After a frame: tests the running step; ends it or fails it.
    void After();
    /// Fails the running step from outside (the host's own waits), ending the script.
    void Fail(const std::string& why);

    bool Finished() const { return _index >= _script.Steps.size() || _failure.has_value(); }
    /// Whether the coming frame may be the one a screenshot step takes.
    bool PictureDue() const { return !Finished() && _script.PictureDue(_index); }
    /// The failure that ended the script, if any.
    const std::optional<std::string>& Failure() const { return _failure; }

    /// Whether `condition` holds now; `why` says what was found when it does not.
    bool Test(const ScriptCondition& condition, std::string& why);

private:
    struct Progress;

    ScriptStep& Current() { return _script.Steps[_index]; }
    /// Starts the current step; a step that needs no frame is done (or failed) when it returns.
    void Begin();
    void End();
    void FailStep(const std::string& why);
    /// A "set" or "cheat" step on the debug options; why it cannot be done, or empty.
    std::string ApplyOption(const ScriptStep& step);
    void Press(glm::vec2 point);
    void Release();
    Engine::GameObject* FindObject(const std::string& path) const;
    std::optional<glm::vec2> JoystickCentre(const std::string& from, std::string& why) const;
    std::optional<glm::vec2> TowardDirection(const std::string& target, float& distance, std::string& why) const;
    /// The stick's direction from the player toward `at` on the ground, and the distance there.
    glm::vec2 StickToward(const Engine::Transform& player, const glm::vec3& at, float& distance) const;
    /// The chase's direction and distance, and whether the player faces the target; no direction
    /// when the probe shows nothing within the step's range. False with `why` for a probe value
    /// that is no position.
    bool ChaseDirection(const ScriptStep& step, std::optional<glm::vec2>& direction, float& distance, bool& facing,
                        std::string& why) const;
    /// Where a chase stands, for its time-out: the probe's last value and the player's position.
    std::string ChaseWhereabouts(const ScriptStep& step) const;
    /// The widget at `path` exists under the enabled canvases and is active.
    bool IsShown(const std::string& path) const;
    bool TapTarget(const std::string& path, glm::vec2& point, std::string& why) const;
    /// Sets the text of the input field at `path` as typing would.
    bool TypeText(const std::string& path, const std::string& typed, std::string& why) const;
    static void OnLog(Engine::LogLevel level, std::string_view message, void* user);

    ScriptFile _script;
    Services _s;
    size_t _index = 0;
    std::optional<std::string> _failure;
    std::unique_ptr<Progress> _progress;
    int _logSink = -1;
    std::mutex _logMutex;
    std::vector<std::string> _logLines;
};

} // namespace Tarnvale::App
