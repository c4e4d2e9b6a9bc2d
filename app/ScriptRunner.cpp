/*
 * Plays a parsed script against the running game, one step at a time. The caller brackets each
 * frame with Before, which starts steps and feeds their pointer or key input, and After, which
 * counts the frame and decides whether the step is done. Steps that need no frame run back to back
 * inside one Before; the others keep their state in Progress, which End replaces when the index
 * moves on. Conditions are judged by Test, which reads the world, the scenes, the widgets and the
 * log lines gathered by the sink. A step that cannot go on passes through FailStep, which lifts
 * the pointer and records the failure text.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/DebugOptions.h"
#include "engine/platform/Keyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiTestDriver.h"

namespace Tarnvale::App {

namespace {

// Slack for summed times and for compared numbers. Added frame times can land a hair under the
// target: ten times 0.1 in doubles gives 0.9999999999999999, which without the slack would cost
// one more frame.
constexpr double kTimeEpsilon = 1e-6;
// Stands in for an empty From in drag and chase steps.
constexpr const char* kJoystickArea = "JoystickArea";
constexpr const char* kGameCamera = "GameCamera";
/// How far off the player's forward a chased target may stand and still count as faced.
constexpr float kChaseFacingDegrees = 25.0f;

// The word used in log and failure messages. The three waits share one word and so do the two
// drags; the step's JSON path printed beside it tells them apart.
const char* KindName(ScriptStep::Kind kind) {
    switch (kind) {
    case ScriptStep::Kind::WaitFrames:
    case ScriptStep::Kind::WaitSeconds:
    case ScriptStep::Kind::WaitUntil:
        return "wait";
    case ScriptStep::Kind::Drag:
    case ScriptStep::Kind::DragToward:
        return "drag";
    case ScriptStep::Kind::Chase:
        return "chase";
    case ScriptStep::Kind::Tap:
        return "tap";
    case ScriptStep::Kind::Text:
        return "text";
    case ScriptStep::Kind::Key:
        return "key";
    case ScriptStep::Kind::Hold:
        return "hold";
    case ScriptStep::Kind::Give:
        return "give";
    case ScriptStep::Kind::Step:
        return "step";
    case ScriptStep::Kind::Load:
        return "load";
    case ScriptStep::Kind::Screenshot:
        return "screenshot";
    case ScriptStep::Kind::Expect:
        return "expect";
    case ScriptStep::Kind::Set:
        return "set";
    case ScriptStep::Kind::Cheat:
        return "cheat";
    }
    return "step";
}

// Accepts the bare name, the full path or a tail of the path that starts at a slash. For
// "Hud/Panel/Close" the tail "Panel/Close" matches, since the character before it is '/', while
// "nel/Close" does not. The size test comes first so that the index of that character cannot wrap
// below zero.
bool PathMatches(const Engine::GameObject& object, const std::string& path) {
    if (object.Name() == path)
        return true;
    const std::string full = object.Path();
    if (full == path)
        return true;
    return full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
           full[full.size() - path.size() - 1] == '/';
}

/// The first match below `object`, active ones before inactive ones of the same tree.
Engine::GameObject* SearchTree(Engine::GameObject& object, const std::string& path, bool activeOnly) {
    // The parent is tested before its children, depth first. With activeOnly false the first match
    // in tree order wins, active or not; the preference for active objects comes from FindObject,
    // which makes a pass with true first.
    if ((!activeOnly || object.ActiveInHierarchy()) && PathMatches(object, path))
        return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (Engine::GameObject* found = SearchTree(*object.ChildAt(i), path, activeOnly))
            return found;
    return nullptr;
}

// Climbs from the hit object to its root, so a press that lands on a child, such as a label inside
// a button, counts as a press on the widget. A null hit gives false.
bool IsWithin(const Engine::GameObject* hit, const Engine::GameObject& widget) {
    for (const Engine::GameObject* o = hit; o; o = o->Parent())
        if (o == &widget)
            return true;
    return false;
}

std::string Describe(const nlohmann::json& value) { return value.dump(); }

/// Seconds and distances as a person writes them ("1", "0.5").
std::string Number(double value) {
    // The stream's default precision is six significant digits, so 1234.5678 reads 1234.57. The
    // text goes into messages; comparisons use the number itself.
    std::ostringstream out;
    out << value;
    return out.str();
}

bool NumberTest(const ScriptCondition& c, double value, std::string& why, const std::string& what) {
    const auto text = [](double v) { return Number(v); };
    if (c.AtLeast && value < *c.AtLeast - kTimeEpsilon) {
        why = what + " is " + text(value) + ", not at least " + text(*c.AtLeast);
        return false;
    }
    if (c.AtMost && value > *c.AtMost + kTimeEpsilon) {
        why = what + " is " + text(value) + ", not at most " + text(*c.AtMost);
        return false;
    }
    if (c.Equals && c.Equals->is_number() && std::abs(value - c.Equals->get<double>()) > kTimeEpsilon) {
        why = what + " is " + text(value) + ", not " + text(c.Equals->get<double>());
        return false;
    }
    return true;
}

/// `wanted` against the saved value: a number, text or flag is the component's one member (or the
/// value itself); an object names members, each compared.
bool SavedMatches(const nlohmann::json& saved, const nlohmann::json& wanted) {
    // Must come before the unwrapping below: a wanted object names members, so the saved object
    // has to be compared as it stands. Members the script does not name are ignored, so {"count":
    // 3} matches {"count": 3, "max": 9}, and an empty wanted object matches any saved object.
    if (wanted.is_object()) {
        if (!saved.is_object())
            return false;
        for (auto it = wanted.begin(); it != wanted.end(); ++it) {
            auto found = saved.find(it.key());
            if (found == saved.end() || !SavedMatches(*found, it.value()))
                return false;
        }
        return true;
    }
    // Peels one-member objects until something else is left: saved {"value": {"count": 3}} against
    // 3 goes to {"count": 3}, then to 3, and matches. An object with two or more members is not
    // peeled and fails against a plain value.
    if (saved.is_object() && saved.size() == 1)
        return SavedMatches(saved.begin().value(), wanted);
    if (wanted.is_number() && saved.is_number())
        return std::abs(wanted.get<double>() - saved.get<double>()) <= kTimeEpsilon;
    // Exact comparison for the rest, arrays included: numbers inside an array get no tolerance.
    return saved == wanted;
}

} // namespace

// State of the current step alone. End assigns a fresh one, so nothing may be kept here that has
// to outlive a step.
struct ScriptRunner::Progress {
    bool started = false;
    // Frames counted by After, including the one in which the step began.
    long frames = 0;
    double seconds = 0.0;
    // 0 is not begun, 1 begun, -1 done without a frame. From 2 on it depends on the step: 2 means
    // the pointer or keys are down; for a tap or key 3 means let go, while for a hold 3 means let
    // go in the next Before and 4 that this has happened; for drags and the chase 4 asks Before to
    // let go. A chase goes from 1 straight to 4 and tracks its press in `pressed`.
    int phase = 0;
    // Where the stick was pressed; drag offsets are measured from here.
    glm::vec2 start{0.0f};
    // Last pointer position sent, which Release needs to lift the pointer in the same place.
    glm::vec2 point{0.0f};
    bool pressed = false;
    /// Chase: frames the stick has been held since its press.
    long held = 0;
};

// Loop, Events and Keyboard are used without a null check, so they must be set for the steps that
// need them. World, Options, Scenes and Screenshot may be empty: steps that depend on them then
// fail with a message, or find nothing.
ScriptRunner::ScriptRunner(ScriptFile script, Services services)
    : _script(std::move(script)), _s(std::move(services)), _progress(std::make_unique<Progress>()) {
    // The log keeps a raw pointer to this object, so the runner must stay at its address until the
    // destructor removes the sink.
    _logSink = Engine::Log::AddSink(&ScriptRunner::OnLog, this);
}

ScriptRunner::~ScriptRunner() { Engine::Log::RemoveSink(_logSink); }

// Copies the text, because the view is only borrowed for the call. Lines are kept rather than used
// up, so a Log condition also holds for text logged before its step began.
void ScriptRunner::OnLog(Engine::LogLevel, std::string_view message, void* user) {
    auto* self = static_cast<ScriptRunner*>(user);
    std::lock_guard lock(self->_logMutex);
    self->_logLines.emplace_back(message);
}

void ScriptRunner::Before() {
    // Starts steps until one needs a frame. End resets Progress, which makes `started` false again
    // and lets the loop take the next step; a give, set and expect in a row thus all run before
    // the same frame.
    while (!Finished() && !_progress->started) {
        _progress->started = true;
        Begin();
        if (!Finished() && _progress->phase == -1)
            End();
    }
    if (Finished())
        return;
    // The running step's input for this frame.
    ScriptStep& step = Current();
    Progress& p = *_progress;
    switch (step.Type) {
    case ScriptStep::Kind::Drag:
    case ScriptStep::Kind::DragToward: {
        // The press gets a frame of its own at the centre. The offset starts with the next frame,
        // when After has raised `frames` to 1.
        if (p.phase == 1) {
            std::string why;
            auto centre = JoystickCentre(step.From, why);
            if (!centre)
                return FailStep(why);
            p.start = *centre;
            Press(p.start);
            p.phase = 2;
            return;
        }
        // After set this phase once the drag was long enough. The pointer goes up for this frame,
        // and the After that follows ends the step.
        if (p.phase == 4) {
            Release();
            return;
        }
        glm::vec2 direction = step.Direction;
        if (step.Type == ScriptStep::Kind::DragToward) {
            std::string why;
            float distance = 0.0f;
            // Worked out anew each frame, so the stick follows a moving target, the player's own
            // motion and a turning camera.
            auto toward = TowardDirection(step.Target, distance, why);
            if (!toward)
                return FailStep(why);
            direction = *toward;
        }
        // Ramps the offset over DragMoveFrames. With a Length of 120 and 3 move frames, the frames
        // after the press put the pointer 40, 80 and then 120 pixels from the start, where the
        // clamp holds it.
        const int move = int(std::min<long>(p.frames, ScriptFile::DragMoveFrames));
        const glm::vec2 offset = direction * step.Length * (float(move) / float(ScriptFile::DragMoveFrames));
        p.point = p.start + offset;
        _s.Events->ProcessPointer(0, p.point, true);
        return;
    }
    case ScriptStep::Kind::Chase: {
        // The chase's condition has been met. The stick may be up by now, so it is released only
        // if it is still pressed.
        if (p.phase == 4) {
            if (p.pressed)
                Release();
            return;
        }
        std::string why;
        std::optional<glm::vec2> direction;
        float distance = 0.0f;
        bool facing = false;
        if (!ChaseDirection(step, direction, distance, facing, why))
            return FailStep(why);
        // Near enough and facing it, or nothing to chase: the stick goes back and the weapons do
        // the rest. Near but turned away, the stick turns the player to it first.
        if (!direction || (distance <= step.Within && facing)) {
            // Letting go does not end the step. If the target moves off or turns up again, a later
            // frame presses the stick anew.
            if (p.pressed)
                Release();
            return;
        }
        if (!p.pressed) {
            auto centre = JoystickCentre(step.From, why);
            if (!centre)
                return FailStep(why);
            p.start = *centre;
            // The ramp counts from this press and not from `frames`, which runs on for the whole
            // step. With `frames`, a second press late in a chase would jump straight to the full
            // offset.
            p.held = 0;
            Press(p.start);
            return;
        }
        ++p.held;
        const int move = int(std::min<long>(p.held, ScriptFile::DragMoveFrames));
        p.point = p.start + *direction * step.Length * (float(move) / float(ScriptFile::DragMoveFrames));
        _s.Events->ProcessPointer(0, p.point, true);
        return;
    }
    case ScriptStep::Kind::Tap:
        if (p.phase == 1) {
            // Looked at once, on the step's first frame. Phase 3 without a press lets After end
            // the step in this same frame, with the pointer untouched.
            if (step.IfShown && !IsShown(step.Target)) {
                p.phase = 3;
                return;
            }
            glm::vec2 point{0.0f};
            std::string why;
            if (!TapTarget(step.Target, point, why))
                return FailStep(why);
            Press(point);
            p.phase = 2;
        } else if (p.phase == 2) {
            // Press and release fall in two successive frames, so the game sees the pointer down
            // for one whole frame. Key does the same with its one key.
            Release();
            p.phase = 3;
        }
        return;
    case ScriptStep::Kind::Key:
        if (p.phase == 1) {
            _s.Keyboard->SetKey(step.Keys[0], true);
            p.phase = 2;
        } else if (p.phase == 2) {
            _s.Keyboard->SetKey(step.Keys[0], false);
            p.phase = 3;
        }
        return;
    case ScriptStep::Kind::Hold:
        if (p.phase == 1) {
            for (const std::string& key : step.Keys)
                _s.Keyboard->SetKey(key, true);
            p.phase = 2;
        } else if (p.phase == 3) {
            // After moved the phase to 3 when the time was up. All the keys go up together, and
            // phase 4 ends the step after this frame.
            for (const std::string& key : step.Keys)
                _s.Keyboard->SetKey(key, false);
            p.phase = 4;
        }
        return;
    default:
        return;
    }
}

// Starts the current step. Leaving the switch by `break` means the step is complete and needs no
// frame; an early `return` leaves phase 1, so the step goes on in Before and After, unless it has
// failed.
void ScriptRunner::Begin() {
    ScriptStep& step = Current();
    Engine::Log::Info("Script: {} ({}) starts at frame {}", step.Path, KindName(step.Type), _s.Loop->FrameCount());
    _progress->phase = 1;
    std::string why;
    switch (step.Type) {
    case ScriptStep::Kind::WaitFrames:
        // A wait of 0 frames is over at once and lets the next step start in the same Before.
        if (step.Frames > 0)
            return;
        break;
    case ScriptStep::Kind::WaitSeconds:
        if (step.Seconds > kTimeEpsilon)
            return;
        break;
    case ScriptStep::Kind::Give: {
        for (const auto& [name, amount] : step.Gives) {
            // An empty answer means given, "wait" means try again later, and any other text is the
            // reason for failing.
            why = _s.World ? _s.World->Give(name, amount) : "no game to give to";
            if (why == "wait")
                return; // the ledger is not ready: After tries again
            if (!why.empty()) {
                return FailStep(why);
            }
        }
        break;
    }
    case ScriptStep::Kind::Step:
        why = _s.World ? _s.World->Step(step.StepIndex, step.StepName) : "no game to move the guided steps of";
        if (why == "wait")
            return; // the chain has not begun: After asks again
        if (!why.empty())
            return FailStep(why);
        break;
    case ScriptStep::Kind::Set:
    case ScriptStep::Kind::Cheat:
        why = ApplyOption(step);
        if (!why.empty())
            return FailStep(why);
        break;
    case ScriptStep::Kind::Load:
        why = _s.World ? _s.World->Load(step.Target, step.LoadIndex, step.LoadExpedition) : "no game to load in";
        if (!why.empty()) {
            return FailStep(why);
        }
        break;
    case ScriptStep::Kind::Screenshot:
        if (!_s.Screenshot) {
            return FailStep("no picture without a window");
        }
        // An exception from the picture call becomes a failed step, so it does not escape through
        // Before.
        try {
            _s.Screenshot(step.Target);
        } catch (const std::exception& e) {
            return FailStep(e.what());
        }
        break;
    case ScriptStep::Kind::Text:
        if (!TypeText(step.Target, step.Typed, why))
            return FailStep(why);
        break;
    case ScriptStep::Kind::Expect:
        if (!Test(step.Condition, why)) {
            return FailStep("expected " + step.Condition.Path + ": " + why);
        }
        break;
    default:
        // Waits for a condition, drags, chases, taps, keys and holds do nothing here; their work
        // begins in the frame handling.
        return;
    }
    // Done without a frame.
    _progress->phase = -1;
}

// Must run once after each frame that Before prepared. It only judges and changes phases; letting
// go of pointer or keys is left to the next Before, except when a step fails.
void ScriptRunner::After() {
    if (Finished())
        return;
    ScriptStep& step = Current();
    Progress& p = *_progress;
    if (p.phase == -1)
        return;
    ++p.frames;
    p.seconds += _s.Loop->DeltaTime();
    // Timeouts use the frame count times the current unscaled frame time, not `seconds`, so a wait
    // still ends when scaled game time adds little or nothing. At 0.02 s a frame, a timeout of 30
    // s is reached at frame 1500.
    const double unscaled = double(p.frames) * double(_s.Loop->UnscaledDeltaTime());
    std::string why;
    bool done = false;
    switch (step.Type) {
    case ScriptStep::Kind::WaitFrames:
        // The frame the step began in counts, so a wait of 1 frame ends in the After of that same
        // frame.
        done = p.frames >= step.Frames;
        break;
    case ScriptStep::Kind::WaitSeconds:
        done = p.seconds + kTimeEpsilon >= step.Seconds;
        break;
    case ScriptStep::Kind::WaitUntil:
        // The condition is tested before the timeout, so one that comes true on the very last
        // frame still passes.
        if (Test(step.Condition, why))
            done = true;
        else if (unscaled + kTimeEpsilon >= step.Timeout)
            return FailStep("timed out after " + Number(step.Timeout) + " s waiting for " +
                            step.Condition.Path + ": " + why);
        break;
    case ScriptStep::Kind::Drag:
        // The frame count must pass DragMoveFrames so that even a drag of 0 seconds plays its full
        // offset: press in frame 1, move in frames 2 to 4, release in frame 5.
        if (p.phase == 4)
            done = true;
        else if (p.phase == 2 && p.frames > ScriptFile::DragMoveFrames && p.seconds + kTimeEpsilon >= step.Seconds)
            p.phase = 4;
        break;
    case ScriptStep::Kind::DragToward: {
        if (p.phase == 4) {
            done = true;
            break;
        }
        float distance = 0.0f;
        // Measured again after the frame has moved the player. A target or player that has
        // vanished meanwhile fails the step here.
        if (!TowardDirection(step.Target, distance, why))
            return FailStep(why);
        if (distance <= step.Within)
            p.phase = 4;
        else if (unscaled + kTimeEpsilon >= step.Timeout)
            return FailStep("timed out after " + Number(step.Timeout) + " s, still " +
                            Number(distance) + " from " + step.Target);
        break;
    }
    case ScriptStep::Kind::Chase:
        if (p.phase == 4) {
            // `pressed` turns false when Before releases the stick, so the next step does not
            // start with the pointer still down.
            done = !p.pressed;
            break;
        }
        if (Test(step.Condition, why)) {
            if (p.pressed)
                p.phase = 4; // the stick goes back before the next step
            else
                done = true;
        } else if (unscaled + kTimeEpsilon >= step.Timeout) {
            return FailStep("timed out after " + Number(step.Timeout) + " s chasing probe '" + step.Target +
                            "' until " + step.Condition.Path + ": " + why + " (" + ChaseWhereabouts(step) + ")");
        }
        break;
    case ScriptStep::Kind::Tap:
    case ScriptStep::Kind::Key:
        done = p.phase == 3;
        break;
    case ScriptStep::Kind::Hold:
        if (p.phase == 4)
            done = true;
        else if (p.phase == 2 && p.seconds + kTimeEpsilon >= step.Seconds)
            p.phase = 3;
        break;
    case ScriptStep::Kind::Give: {
        // Waiting for a ledger, as --give does.
        for (const auto& [name, amount] : step.Gives) {
            // World is set here, because the step only lives on after Begin had "wait" from it.
            why = _s.World->Give(name, amount);
            if (why == "wait")
                break;
            if (!why.empty())
                return FailStep(why);
        }
        if (why == "wait") {
            if (unscaled + kTimeEpsilon >= step.Timeout)
                return FailStep("no level ledger was ready within " + Number(step.Timeout) + " s");
            break;
        }
        done = true;
        break;
    }
    case ScriptStep::Kind::Step:
        why = _s.World->Step(step.StepIndex, step.StepName);
        if (why == "wait") {
            // Only "wait" is bound by the timeout; any other refusal fails the step at once.
            if (unscaled + kTimeEpsilon >= step.Timeout)
                return FailStep("no guided runner began its chain within " + Number(step.Timeout) + " s");
            break;
        }
        if (!why.empty())
            return FailStep(why);
        done = true;
        break;
    default:
        break;
    }
    if (done)
        End();
}

// Logs before the index moves, since Current() then means the next step. That step is begun by
// Before, either in its running loop or at the next frame.
void ScriptRunner::End() {
    Engine::Log::Info("Script: {} ({}) ends at frame {}", Current().Path, KindName(Current().Type), _s.Loop->FrameCount());
    ++_index;
    *_progress = Progress{};
}

// Returns an empty string on success, otherwise the reason. A Cheat step presses a Button option;
// a Set step needs a JSON value of the option's own type, with no conversion between types.
std::string ScriptRunner::ApplyOption(const ScriptStep& step) {
    using OptionKind = Engine::DebugOption::Kind;
    const Engine::DebugOption* option = _s.Options ? _s.Options->Find(step.Target) : nullptr;
    if (!option)
        return "no debug option '" + step.Target + "'";
    if (step.Type == ScriptStep::Kind::Cheat) {
        if (option->Type != OptionKind::Button)
            return "debug option '" + step.Target + "' is a " + Engine::DebugOption::KindName(option->Type) +
                   ", not a button (use \"set\")";
        option->Press();
        return {};
    }
    const nlohmann::json& value = step.SetValue;
    if (option->Type == OptionKind::Text && value.is_string())
        option->SetText(value.get<std::string>());
    else if (option->Type == OptionKind::Int && value.is_number_integer() &&
             value.get<long long>() >= std::numeric_limits<int>::min() && value.get<long long>() <= std::numeric_limits<int>::max())
        option->SetInt(value.get<int>());
    else if (option->Type == OptionKind::Toggle && value.is_boolean())
        option->SetToggle(value.get<bool>());
    else
        return "debug option '" + step.Target + "' is a " + Engine::DebugOption::KindName(option->Type) +
               " and cannot take " + value.dump();
    return {};
}

// For failures that come from outside the step logic. With a step running it is reported as that
// step's failure; once the script is finished there is no step to name, and an earlier failure is
// kept.
void ScriptRunner::Fail(const std::string& why) {
    if (Finished()) {
        if (!_failure)
            _failure = _script.FileName + ": " + why;
        return;
    }
    FailStep(why);
}

void ScriptRunner::FailStep(const std::string& why) {
    // Lifts the pointer first, so the game is not left with a finger down after the run stops.
    if (_progress->pressed)
        Release();
    ScriptStep& step = Current();
    _failure = _script.FileName + ": " + step.Path + ": " + KindName(step.Type) + " failed at frame " +
               std::to_string(_s.Loop->FrameCount()) + ": " + why;
    Engine::Log::Error("Script: {}", *_failure);
}

// Records the point before sending it, so that Release can lift the pointer there even if it never
// moved.
void ScriptRunner::Press(glm::vec2 point) {
    _progress->point = point;
    _progress->pressed = true;
    _s.Events->ProcessPointer(0, point, true);
}

void ScriptRunner::Release() {
    _progress->pressed = false;
    _s.Events->ProcessPointer(0, _progress->point, false);
}

// Searches all scenes for an active match before it accepts an inactive one, so a hidden object of
// the same name cannot win over a visible one in a later scene. The inactive pass lets callers
// tell a switched-off object from a missing one.
Engine::GameObject* ScriptRunner::FindObject(const std::string& path) const {
    if (!_s.Scenes)
        return nullptr;
    std::vector<Engine::Scene*> scenes = _s.Scenes->LoadedScenes();
    // Searched after the loaded scenes within each pass.
    scenes.push_back(&_s.Scenes->DontDestroyOnLoadScene());
    for (bool activeOnly : {true, false})
        for (Engine::Scene* scene : scenes)
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (Engine::GameObject* found = SearchTree(*root, path, activeOnly))
                    return found;
    return nullptr;
}

std::optional<glm::vec2> ScriptRunner::JoystickCentre(const std::string& from, std::string& why) const {
    const std::string path = from.empty() ? kJoystickArea : from;
    Engine::UiTestDriver driver(*_s.Events);
    // Asked first to give a missing widget its own message; whatever ScreenPoint throws afterwards
    // is passed on through `why`.
    if (!driver.Exists(path)) {
        why = "no widget '" + path + "' under the enabled canvases";
        return std::nullopt;
    }
    try {
        return driver.ScreenPoint(path);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

std::optional<glm::vec2> ScriptRunner::TowardDirection(const std::string& target, float& distance, std::string& why) const {
    Engine::GameObject* object = FindObject(target);
    if (!object) {
        why = "no object '" + target + "' in the scenes";
        return std::nullopt;
    }
    Engine::GameObject* player = FindObject("Player");
    // The target may be inactive but the player may not, since the stick could not move him.
    // `distance` is set only when a direction is returned.
    if (!player || !player->ActiveInHierarchy()) {
        why = "no active Player in the scenes";
        return std::nullopt;
    }
    return StickToward(*player->GetTransform(), object->GetTransform()->Position(), distance);
}

glm::vec2 ScriptRunner::StickToward(const Engine::Transform& player, const glm::vec3& at, float& distance) const {
    glm::vec3 delta = at - player.Position();
    // Height is dropped, so distance and direction lie on the ground plane. With no camera turn, a
    // delta of (3, 7, 4) gives a distance of 5 and the stick direction (0.6, 0.8).
    delta.y = 0.0f;
    distance = glm::length(delta);
    // The player's motion turns the stick by the game camera's yaw: turn the way back.
    float yaw = 0.0f;
    if (Engine::GameObject* camera = FindObject(kGameCamera))
        yaw = Engine::Rotation::ToEuler(camera->GetTransform()->Rotation()).y;
    const glm::vec3 local = glm::inverse(Engine::Rotation::Euler(0.0f, yaw, 0.0f)) * delta;
    const glm::vec2 stick(local.x, local.z);
    const float length = glm::length(stick);
    // Standing on the spot gives a zero stick, as dividing by a length near zero would yield NaN
    // or a wild direction.
    return length > 1e-5f ? stick / length : glm::vec2(0.0f);
}

// Returns false only when the probe's value is not a position. "Nothing to chase" is true with an
// empty `direction`, and `distance` and `facing` mean something only when a direction is set.
bool ScriptRunner::ChaseDirection(const ScriptStep& step, std::optional<glm::vec2>& direction, float& distance,
                                  bool& facing, std::string& why) const {
    direction.reset();
    facing = false;
    auto value = _s.World ? _s.World->Probe(step.Target) : std::nullopt;
    if (!value || value->is_null())
        return true;
    if (!value->is_array() || value->size() != 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
        !(*value)[2].is_number()) {
        why = "probe '" + step.Target + "' is " + Describe(*value) + ", not a position [x, y, z]";
        return false;
    }
    const glm::vec3 at((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>());
    // A player down (or not yet back) chases nothing; the step's timeout still bounds the wait.
    Engine::GameObject* body = FindObject("Player");
    if (!body || !body->ActiveInHierarchy())
        return true;
    const Engine::Transform* player = body->GetTransform();
    direction = StickToward(*player, at, distance);
    // Beyond Range the direction is dropped, so Before lets go of the stick and the player stays
    // put until the target comes closer.
    if (distance > step.Range) {
        direction.reset();
        return true;
    }
    // Melee strikes in a sector ahead of the player: near is not enough while it stands beside him.
    glm::vec3 ahead = player->Forward();
    glm::vec3 to = at - player->Position();
    ahead.y = 0.0f;
    to.y = 0.0f;
    const float lengths = glm::length(ahead) * glm::length(to);
    // The dot product equals both lengths times the cosine of the angle, so scaling the limit
    // avoids normalising either vector. cos 25° is about 0.906: a target 20° off (0.940) counts as
    // faced, one 30° off (0.866) does not. Standing on the target counts as facing it.
    facing = lengths < 1e-6f || glm::dot(ahead, to) >= std::cos(glm::radians(kChaseFacingDegrees)) * lengths;
    return true;
}

bool ScriptRunner::TypeText(const std::string& path, const std::string& typed, std::string& why) const {
    Engine::UiTestDriver driver(*_s.Events);
    if (!driver.Exists(path)) {
        why = "no widget '" + path + "' under the enabled canvases";
        return false;
    }
    Engine::GameObject& widget = driver.Find(path);
    auto* field = widget.GetComponent<Engine::InputField>();
    if (!field) {
        why = "widget '" + widget.Path() + "' has no text field";
        return false;
    }
    // A field that is disabled or not interactable is refused, so a script cannot fill in what a
    // player could not.
    if (!field->IsActiveAndEnabled() || !field->IsInteractable()) {
        why = "text field '" + widget.Path() + "' takes no text now";
        return false;
    }
    // As a player types it: the text replaces the field's and its listeners hear of it.
    field->SetText(typed);
    return true;
}

// Detail for the chase's timeout message. FindObject also returns an inactive player, so the
// position is given even while he is down.
std::string ScriptRunner::ChaseWhereabouts(const ScriptStep& step) const {
    auto value = _s.World ? _s.World->Probe(step.Target) : std::nullopt;
    std::string text = "the probe is " + (value ? Describe(*value) : std::string("none"));
    if (Engine::GameObject* body = FindObject("Player")) {
        const glm::vec3 at = body->GetTransform()->Position();
        text += ", the player at [" + Number(at.x) + ", " + Number(at.y) + ", " + Number(at.z) + "]";
    }
    return text;
}

// Checks presence and activity but not cover, so an IfShown tap on a covered widget goes on to
// TapTarget and fails there.
bool ScriptRunner::IsShown(const std::string& path) const {
    Engine::UiTestDriver driver(*_s.Events);
    return driver.Exists(path) && driver.Find(path).ActiveInHierarchy();
}

// Finds the screen point of the widget and makes sure a press there would reach it. The checks run
// from missing to inactive to covered, so `why` names the first obstacle.
bool ScriptRunner::TapTarget(const std::string& path, glm::vec2& point, std::string& why) const {
    Engine::UiTestDriver driver(*_s.Events);
    if (!driver.Exists(path)) {
        why = "no widget '" + path + "' under the enabled canvases";
        return false;
    }
    Engine::GameObject& widget = driver.Find(path);
    if (!widget.ActiveInHierarchy()) {
        why = "widget '" + widget.Path() + "' is not active";
        return false;
    }
    try {
        point = driver.ScreenPoint(path);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    Engine::RaycastResult hit;
    // The topmost thing at the point must be the widget or something below it in the tree; a
    // dialog lying over it fails the tap.
    if (!_s.Events->Raycast(point, hit) || !IsWithin(hit.gameObject, widget)) {
        why = "widget '" + widget.Path() + "' is covered" +
              (hit.gameObject ? " by '" + hit.gameObject->Path() + "'" : std::string(" (nothing takes a press there)"));
        return false;
    }
    return true;
}

// Tells whether the condition holds now, and on false says in `why` what stood in the way. It
// keeps no state between calls, so WaitUntil and Chase can ask it every frame.
bool ScriptRunner::Test(const ScriptCondition& c, std::string& why) {
    using Kind = ScriptCondition::Kind;
    switch (c.Type) {
    case Kind::Level:
        if (_s.World && _s.World->IsLevelRunning(c.Name))
            return true;
        why = "level '" + c.Name + "' is not loaded and running";
        return false;
    case Kind::Consumable: {
        auto amount = _s.World ? _s.World->ConsumableAmount(c.Name) : std::nullopt;
        if (!amount) {
            why = "no level ledger has '" + c.Name + "'";
            return false;
        }
        return NumberTest(c, *amount, why, c.Name);
    }
    case Kind::Saved: {
        auto value = _s.World ? _s.World->SavedValue(c.Name, c.Component) : std::nullopt;
        if (!value) {
            why = "no saved " + c.Component + " on '" + c.Name + "'";
            return false;
        }
        // Equals is read without a check, so a Saved condition must carry one.
        if (SavedMatches(*value, *c.Equals))
            return true;
        why = "saved " + c.Component + " on '" + c.Name + "' is " + Describe(*value) + ", not " + Describe(*c.Equals);
        return false;
    }
    case Kind::Object: {
        Engine::GameObject* object = FindObject(c.Name);
        // A missing object counts as not active, so a condition with Flag false also holds when
        // nothing has that name.
        const bool active = object && object->ActiveInHierarchy();
        if (active == c.Flag)
            return true;
        why = object ? "'" + object->Path() + "' is " + (active ? "active" : "not active") : "no object '" + c.Name + "'";
        return false;
    }
    case Kind::Near: {
        Engine::GameObject* object = FindObject(c.Name);
        Engine::GameObject* to = FindObject(c.To);
        if (!object || !to) {
            why = "no object '" + (object ? c.To : c.Name) + "'";
            return false;
        }
        // Straight distance in three dimensions, height included, unlike the ground distance used
        // by drags and chases.
        const float distance = glm::length(object->GetTransform()->Position() - to->GetTransform()->Position());
        if (distance <= c.Within)
            return true;
        why = "'" + c.Name + "' is " + Number(distance) + " from '" + c.To + "'";
        return false;
    }
    case Kind::Widget: {
        Engine::UiTestDriver driver(*_s.Events);
        // Exists is asked first, so Find runs only for a widget that is there. A missing widget is
        // not visible and satisfies Flag false.
        const bool visible = driver.Exists(c.Name) && driver.Find(c.Name).ActiveInHierarchy();
        if (visible == c.Flag)
            return true;
        why = "widget '" + c.Name + "' is " + (visible ? "visible" : "not visible");
        return false;
    }
    case Kind::Log: {
        std::lock_guard lock(_logMutex);
        for (const std::string& line : _logLines)
            if (line.find(c.Name) != std::string::npos && line.rfind("Script: ", 0) != 0)
                return true;
        why = "no log line holds \"" + c.Name + "\"";
        return false;
    }
    case Kind::All:
        // Stops at the first child that fails and passes on that child's reason. With no children
        // the condition holds.
        for (const ScriptCondition& child : c.Children)
            if (!Test(child, why))
                return false;
        return true;
    case Kind::Any: {
        std::string all;
        // Each child's reason is collected, so the message reads "a; b" when none holds. With no
        // children the condition fails with an empty reason.
        for (const ScriptCondition& child : c.Children) {
            std::string one;
            if (Test(child, one))
                return true;
            all += (all.empty() ? "" : "; ") + one;
        }
        why = all;
        return false;
    }
    case Kind::Not: {
        std::string inner;
        // Reads the first child only, so a Not must have one. The child's own reason is of no use
        // here, because the failure is that it does hold.
        if (!Test(c.Children[0], inner))
            return true;
        why = c.Children[0].Path + " holds";
        return false;
    }
    case Kind::Probe: {
        auto value = _s.World ? _s.World->Probe(c.Name) : std::nullopt;
        if (!value) {
            why = "probe '" + c.Name + "' has no value";
            return false;
        }
        // Numbers with a numeric bound take the tolerant test, which also words limits in its
        // message.
        if (value->is_number() && (c.AtLeast || c.AtMost || (c.Equals && c.Equals->is_number())))
            return NumberTest(c, value->get<double>(), why, "probe '" + c.Name + "'");
        // With no bounds and no Equals, it is enough that the probe has a value.
        if (!c.Equals || SavedMatches(*value, *c.Equals))
            return true;
        why = "probe '" + c.Name + "' is " + Describe(*value) + ", not " + Describe(*c.Equals);
        return false;
    }
    }
    return false;
}

} // namespace Tarnvale::App
