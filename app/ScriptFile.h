#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace Tarnvale::App {

/// One condition of a script (`wait until`, `expect`), with the JSON path it was read from.
struct ScriptCondition {
    enum class Kind { Level, Consumable, Saved, Object, Near, Widget, Log, All, Any, Not, Probe };

    Kind Type = Kind::Level;
    std::string Path;
    /// The level, consumable, saved id, object, widget, log text or probe named.
    std::string Name;
    /// Saved: the component's class. Near: the object the distance is to.
    std::string Component;
    std::string To;
    float Within = 0.0f;
    /// Object and widget: the state wanted.
    bool Flag = true;
    /// Consumable and probe numbers.
    std::optional<double> AtLeast;
    std::optional<double> AtMost;
    /// Saved and probe: the value wanted (a number, text, true or false, or an object).
    std::optional<nlohmann::json> Equals;
    std::vector<ScriptCondition> Children;
};

/// One step of a script. Times are game seconds.
struct ScriptStep {
    enum class Kind { WaitFrames, WaitSeconds, WaitUntil, Drag, DragToward, Chase, Tap, Text, Key, Hold, Give, Step, Load, Screenshot, Expect, Set, Cheat };

    Kind Type = Kind::WaitFrames;
    /// Its JSON path ("/steps/3").
    std::string Path;
    long Frames = 0;
    double Seconds = 0.0;
    /// Every wait for a condition or an object ends in failure after this long.
    double Timeout = 30.0;
    ScriptCondition Condition;
    /// Drag: the unit direction on the screen (x right, y up), its length in pixels and the widget it
    /// starts at (empty: the HUD's joystick area). DragToward: the scene path aimed at, and how near.
    /// Chase: the probe whose position is chased, how near is near enough, and how far the chase
    /// reaches (a position farther off is left alone).
    glm::vec2 Direction{0.0f, 1.0f};
    float Length = 120.0f;
    std::string From;
    std::string Target;
    float Within = 1.5f;
    float Range = 12.0f;
    /// Tap: a widget that is missing or switched off is passed over instead of failing the run (one
    /// that is shown but covered still fails), for screens a run may or may not bring up.
    bool IfShown = false;
    /// Text: what is typed into the input field at Target (a widget path).
    std::string Typed;
    /// Key: one name; Hold: several. The names the keyboard knows ("Return" for Enter).
    std::vector<std::string> Keys;
    std::vector<std::pair<std::string, int>> Gives;
    /// Step: the chain slot (from 0) that runs next, or, when StepName is set, the slot whose step
    /// object has that name: a name stays right when slots are added before it.
    int StepIndex = 0;
    std::string StepName;
    /// Set: the debug option's value (text, whole number or true/false); Target names the option.
    nlohmann::json SetValue;
    /// Load: a base index (or -1 when Target names the scene).
    int LoadIndex = -1;
    /// Load: the index of the expedition of scene Target to enter (-1: the first one open).
    int LoadExpedition = -1;
};

/// A script: `{"seed": 1, "utc": "2027-03-01T09:00:00Z", "steps": [...]}`, read and checked whole.
struct ScriptFile {
    static constexpr double DefaultTimeout = 30.0;
    static constexpr float DefaultDragLength = 120.0f;
    /// Frames a drag takes to move from the press to its full offset.
    static constexpr int DragMoveFrames = 3;

    std::string FileName;
    std::optional<std::uint32_t> Seed;
    std::optional<std::chrono::system_clock::time_point> Utc;
    std::vector<ScriptStep> Steps;

    /// Reads `file`. Throws FormatException "<file>: <JSON path>: <what was expected>".
    static ScriptFile Load(const std::filesystem::path& file);
    /// Reads `text` as the file named `fileName`; the same errors.
    static ScriptFile Parse(std::string_view text, const std::string& fileName);

    /// Whether a screenshot step comes after step `index` before any step that takes a frame: the
    /// frame played during step `index` may be the picture's.
    bool PictureDue(std::size_t index) const;

    /// The keyboard's name of a script key name ("W", "Enter" -> "Return"), or none for a name the
    /// table does not hold.
    static std::optional<std::string> KeyboardName(std::string_view scriptName);
};

} // namespace Tarnvale::App
