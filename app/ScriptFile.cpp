/*
 * Turns the JSON text of a play script into a ScriptFile: a seed, a UTC time and an ordered list
 * of steps. Load reads the bytes and hands them to Parse, which checks the root and has a
 * ScriptReader read the steps one by one; Step in turn calls Condition for the tests inside waits,
 * chases and expects. The readers pass each value along with its path from the root, so the only
 * state they share is the file name. The first error throws a FormatException, so a caller gets a
 * whole script or none.
 */
#include "app/ScriptFile.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/core/Exceptions.h"

namespace Tarnvale::App {

namespace {

using Json = nlohmann::json;

constexpr long kMaxFrames = 100'000'000;
// One day, 86400 seconds: the same cap holds for waits, holds, drags and timeouts.
constexpr double kMaxSeconds = 24.0 * 3600.0;

/// Reads one file's JSON, naming the path of what is wrong.
class ScriptReader {
public:
    explicit ScriptReader(std::string fileName) : _fileName(std::move(fileName)) {}

    // Always throws, and [[noreturn]] says so to the compiler: callers such as Member go on to use
    // what they checked without an else. An empty path is the root and is shown as "/". A message
    // reads like "walk.json: /steps/3/tap: expected a text".
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw Engine::FormatException(_fileName + ": " + (path.empty() ? "/" : path) + ": " + what);
    }

    // The result refers into the parsed document, so it lives only as long as `object` does. A
    // value that is not an object has no keys to find and fails with the same message as a missing
    // key.
    const Json& Member(const Json& object, const std::string& path, const char* key) const {
        auto it = object.find(key);
        if (it == object.end())
            Fail(path, std::string("expected \"") + key + "\"");
        return *it;
    }

    /// An object holding only `allowed` keys.
    void OnlyKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed) const {
        // The shape is checked first, so callers may look up keys right after this call. An
        // unlisted key is an error at its own path: a misspelt "timout" stops the script instead
        // of silently leaving the default in place.
        if (!object.is_object())
            Fail(path, "expected an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view key : allowed)
                known = known || key == it.key();
            if (!known)
                Fail(path + "/" + it.key(), "unknown key");
        }
    }

    // Both bounds are allowed values. NaN would pass the two comparisons, as it is neither below
    // nor above anything, so isfinite is tested as well.
    double Number(const Json& value, const std::string& path, double min, double max) const {
        if (!value.is_number())
            Fail(path, "expected a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < min || number > max)
            Fail(path, "expected a number from " + Text(min) + " to " + Text(max));
        return number;
    }

    // Goes by how the number is written: 3 is whole, while 3.0 and 1e3 are read as floating point
    // and refused. Both bounds are allowed values, and callers pick them so that their later casts
    // to int or uint32 lose nothing.
    long Whole(const Json& value, const std::string& path, long min, long max) const {
        if (!value.is_number_integer())
            Fail(path, "expected a whole number");
        const auto number = value.get<std::int64_t>();
        // JSON reads 0 and up as unsigned, which may not fit the signed type.
        const bool outside = value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() > std::uint64_t(max) || std::int64_t(value.get<std::uint64_t>()) < min
                                 : number < min || number > max;
        if (outside)
            Fail(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return long(number);
    }

    // Refuses "" as well as other types, since the texts read through here name something. The
    // "text" step, where an empty value is legal, checks the type itself.
    std::string String(const Json& value, const std::string& path) const {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            Fail(path, "expected a text");
        return value.get<std::string>();
    }

    bool Bool(const Json& value, const std::string& path) const {
        if (!value.is_boolean())
            Fail(path, "expected true or false");
        return value.get<bool>();
    }

    /// "timeout" of a wait: seconds, 30 when absent.
    double Timeout(const Json& object, const std::string& path) const {
        // An absent key gives the default without a range check. A written timeout must be at
        // least 0.001, so 0 is refused rather than taken as "no limit".
        auto it = object.find("timeout");
        return it == object.end() ? ScriptFile::DefaultTimeout : Number(*it, path + "/timeout", 0.001, kMaxSeconds);
    }

    // Picks the kind of the condition, then checks the keys that kind allows before reading them.
    // The path is kept in the result, so a condition can still be traced to its place in the
    // script after parsing. "all", "any" and "not" call this method again for their children,
    // which makes the result a tree.
    ScriptCondition Condition(const Json& value, const std::string& path) const {
        if (!value.is_object() || value.empty())
            Fail(path, "expected a condition object");
        ScriptCondition c;
        c.Path = path;
        // The kind is the key that names one; the others are its tests ("atLeast", "visible").
        std::string kind;
        // The first name in this list that is present wins, whatever the order in the file. Taking
        // the first key would not do: the JSON library keeps keys sorted, so {"consumable":
        // "GEMS", "atLeast": 3} begins with "atLeast". A second kind, as in "widget" beside "log",
        // is then refused by OnlyKeys.
        for (const char* name : {"level", "consumable", "saved", "object", "near", "widget", "log", "all", "any", "not", "probe"})
            if (value.contains(name) && kind.empty())
                kind = name;
        // No known kind: take some key to name in the "unknown condition" message at the end of
        // the chain. The object is not empty here, so begin() is valid.
        if (kind.empty())
            kind = value.begin().key();
        // Reads the comparison keys that are present into `c` and leaves the others unset; whether
        // one is required is up to the caller. `object` may be a nested value, as for "saved", so
        // its own path comes along as `at`. Without allowEquals, "equals" must be a number; null
        // and lists are refused either way.
        const auto compare = [&](const Json& object, const std::string& at, bool allowEquals) {
            for (const char* key : {"atLeast", "atMost"})
                if (auto it = object.find(key); it != object.end())
                    (std::string_view(key) == "atLeast" ? c.AtLeast : c.AtMost) = Number(*it, at + "/" + key, -1e18, 1e18);
            if (auto it = object.find("equals"); it != object.end()) {
                if (!allowEquals && !it->is_number())
                    Fail(at + "/equals", "expected a number");
                if (it->is_null() || it->is_array())
                    Fail(at + "/equals", "expected a number, text, true, false or object");
                c.Equals = *it;
            }
        };
        if (kind == "level") {
            OnlyKeys(value, path, {"level"});
            c.Type = ScriptCondition::Kind::Level;
            c.Name = String(value["level"], path + "/level");
        } else if (kind == "consumable") {
            OnlyKeys(value, path, {"consumable", "atLeast", "atMost", "equals"});
            c.Type = ScriptCondition::Kind::Consumable;
            c.Name = String(value["consumable"], path + "/consumable");
            compare(value, path, false);
            // An amount needs something to be compared with; a lower and an upper bound may be
            // given together to form a range.
            if (!c.AtLeast && !c.AtMost && !c.Equals)
                Fail(path, "expected \"atLeast\", \"atMost\" or \"equals\"");
        } else if (kind == "saved") {
            OnlyKeys(value, path, {"saved"});
            const Json& saved = value["saved"];
            const std::string at = path + "/saved";
            OnlyKeys(saved, at, {"id", "component", "equals"});
            c.Type = ScriptCondition::Kind::Saved;
            c.Name = String(Member(saved, at, "id"), at + "/id");
            c.Component = String(Member(saved, at, "component"), at + "/component");
            // Called only for its throw when the key is missing, because compare treats "equals"
            // as optional.
            Member(saved, at, "equals");
            compare(saved, at, true);
        } else if (kind == "object") {
            OnlyKeys(value, path, {"object", "active"});
            c.Type = ScriptCondition::Kind::Object;
            c.Name = String(value["object"], path + "/object");
            c.Flag = Bool(Member(value, path, "active"), path + "/active");
        } else if (kind == "near") {
            OnlyKeys(value, path, {"near"});
            const Json& near = value["near"];
            const std::string at = path + "/near";
            OnlyKeys(near, at, {"object", "to", "within"});
            c.Type = ScriptCondition::Kind::Near;
            c.Name = String(Member(near, at, "object"), at + "/object");
            c.To = String(Member(near, at, "to"), at + "/to");
            c.Within = float(Number(Member(near, at, "within"), at + "/within", 0.0, 1e6));
        } else if (kind == "widget") {
            OnlyKeys(value, path, {"widget", "visible"});
            c.Type = ScriptCondition::Kind::Widget;
            c.Name = String(value["widget"], path + "/widget");
            c.Flag = Bool(Member(value, path, "visible"), path + "/visible");
        } else if (kind == "log") {
            OnlyKeys(value, path, {"log"});
            c.Type = ScriptCondition::Kind::Log;
            c.Name = String(value["log"], path + "/log");
        } else if (kind == "all" || kind == "any") {
            OnlyKeys(value, path, {"all", "any"});
            c.Type = kind == "all" ? ScriptCondition::Kind::All : ScriptCondition::Kind::Any;
            const Json& list = value[kind];
            // An empty list is refused, so an "all" or "any" has at least one child.
            if (!list.is_array() || list.empty())
                Fail(path + "/" + kind, "expected a list of conditions");
            // Children keep the order of the file, and the index goes into their path: the second
            // child of an "all" in the third step's expect is "/steps/2/expect/all/1".
            for (size_t i = 0; i < list.size(); ++i)
                c.Children.push_back(Condition(list[i], path + "/" + kind + "/" + std::to_string(i)));
        } else if (kind == "not") {
            OnlyKeys(value, path, {"not"});
            c.Type = ScriptCondition::Kind::Not;
            c.Children.push_back(Condition(value["not"], path + "/not"));
        } else if (kind == "probe") {
            OnlyKeys(value, path, {"probe", "atLeast", "atMost", "equals"});
            c.Type = ScriptCondition::Kind::Probe;
            c.Name = String(value["probe"], path + "/probe");
            compare(value, path, true);
        } else {
            Fail(path + "/" + kind, "unknown condition (expected level, consumable, saved, object, near, widget, log, "
                                    "all, any, not or probe)");
        }
        return c;
    }

    // Accepts one name or a list and returns the names the window's keyboard uses, so "Enter"
    // comes back as "Return". The order is kept and duplicates are not removed. The result is
    // never empty: an empty list fails, and an unknown name fails at its own place, such as
    // "/steps/4/hold/1".
    std::vector<std::string> Keys(const Json& value, const std::string& path) const {
        std::vector<std::string> keys;
        const auto one = [&](const Json& name, const std::string& at) {
            const std::string text = String(name, at);
            auto keyboard = ScriptFile::KeyboardName(text);
            if (!keyboard)
                Fail(at, "unknown key \"" + text + "\" (expected a letter, a digit, Up, Down, Left, Right, Space, "
                         "Enter, Escape, Tab, Backspace, LeftShift or F1 to F12)");
            keys.push_back(*keyboard);
        };
        if (value.is_array()) {
            if (value.empty())
                Fail(path, "expected a list of key names");
            for (size_t i = 0; i < value.size(); ++i)
                one(value[i], path + "/" + std::to_string(i));
        } else {
            one(value, path);
        }
        return keys;
    }

    // A step is an object whose single key is its kind and whose value is the body; the chain
    // below fills only the fields of that kind, and the rest keep their defaults. Bodies are
    // checked here in full, so a mistake in the last step shows up before the first one is played.
    ScriptStep Step(const Json& value, const std::string& path) const {
        // A hold is the one step with a second key: how long.
        const bool hold = value.is_object() && value.contains("hold") && value.size() == 2 && value.contains("seconds");
        if (!value.is_object() || (value.size() != 1 && !hold))
            Fail(path, "expected an object with one key, the step's kind");
        ScriptStep s;
        s.Path = path;
        // A complete hold is looked up by name, as it has two keys. One without "seconds" has a
        // single key and still arrives here as "hold"; its branch then reports the missing key.
        const std::string kind = hold ? "hold" : value.begin().key();
        const Json& body = hold ? value["hold"] : value.begin().value();
        const std::string at = path + "/" + kind;
        if (kind == "wait") {
            OnlyKeys(body, at, {"frames", "seconds", "until", "timeout"});
            if (body.contains("frames")) {
                s.Type = ScriptStep::Kind::WaitFrames;
                s.Frames = Whole(body["frames"], at + "/frames", 0, kMaxFrames);
            } else if (body.contains("seconds")) {
                s.Type = ScriptStep::Kind::WaitSeconds;
                s.Seconds = Number(body["seconds"], at + "/seconds", 0.0, kMaxSeconds);
            } else if (body.contains("until")) {
                s.Type = ScriptStep::Kind::WaitUntil;
                s.Condition = Condition(body["until"], at + "/until");
                s.Timeout = Timeout(body, at);
            } else {
                Fail(at, "expected \"frames\", \"seconds\" or \"until\"");
            }
            // Only "until" takes a second key, its "timeout". {"frames": 5, "timeout": 2} is
            // refused here, and so is "frames" beside "until", since the chain above settled on
            // frames.
            if (body.size() > 1 && s.Type != ScriptStep::Kind::WaitUntil)
                Fail(at, "expected one of \"frames\", \"seconds\" or \"until\"");
            if (body.contains("frames") + body.contains("seconds") + body.contains("until") > 1)
                Fail(at, "expected one of \"frames\", \"seconds\" or \"until\"");
        } else if (kind == "drag") {
            OnlyKeys(body, at, {"direction", "seconds", "length", "from", "toward", "within", "timeout"});
            if (body.contains("toward")) {
                // A narrower set than the one above: a drag toward a target takes its course from
                // the target and ends by "within" or the timeout, so "direction" and "seconds" are
                // refused beside it.
                OnlyKeys(body, at, {"toward", "within", "timeout", "length", "from"});
                s.Type = ScriptStep::Kind::DragToward;
                s.Target = String(body["toward"], at + "/toward");
                s.Within = float(Number(Member(body, at, "within"), at + "/within", 0.0, 1e6));
                s.Timeout = Timeout(body, at);
            } else {
                s.Type = ScriptStep::Kind::Drag;
                const Json& direction = Member(body, at, "direction");
                if (!direction.is_array() || direction.size() != 2)
                    Fail(at + "/direction", "expected [x, y]");
                const glm::vec2 d(float(Number(direction[0], at + "/direction/0", -1e6, 1e6)),
                                  float(Number(direction[1], at + "/direction/1", -1e6, 1e6)));
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                // A zero vector has no direction, and the division below would yield NaN. The
                // limit of 1e6 on each part keeps the squares well inside a float's range.
                if (!(length > 1e-6f))
                    Fail(at + "/direction", "expected a direction that is not [0, 0]");
                // Stored as a unit vector, so only the direction of the pair counts: [3, 4] has
                // length 5 and becomes (0.6, 0.8), the same as [30, 40]. How far the drag reaches
                // is set by "length".
                s.Direction = d / length;
                s.Seconds = Number(Member(body, at, "seconds"), at + "/seconds", 0.0, kMaxSeconds);
            }
            if (body.contains("length"))
                s.Length = float(Number(body["length"], at + "/length", 1.0, 10000.0));
            if (body.contains("from"))
                s.From = String(body["from"], at + "/from");
        } else if (kind == "chase") {
            OnlyKeys(body, at, {"probe", "within", "range", "until", "timeout", "length"});
            s.Type = ScriptStep::Kind::Chase;
            s.Target = String(Member(body, at, "probe"), at + "/probe");
            s.Within = float(Number(Member(body, at, "within"), at + "/within", 0.0, 1e6));
            if (body.contains("range"))
                s.Range = float(Number(body["range"], at + "/range", 0.0, 1e6));
            // Tested outside the if, so it also holds a "within" against the default range when
            // "range" is absent. Equal values are refused: the range must be strictly larger.
            if (s.Range <= s.Within)
                Fail(at + "/range", "expected a range beyond \"within\"");
            s.Condition = Condition(Member(body, at, "until"), at + "/until");
            s.Timeout = Timeout(body, at);
            if (body.contains("length"))
                s.Length = float(Number(body["length"], at + "/length", 1.0, 10000.0));
        } else if (kind == "tap") {
            s.Type = ScriptStep::Kind::Tap;
            // The short form is just the widget's name; the object form is needed to give
            // "ifShown".
            if (body.is_object()) {
                OnlyKeys(body, at, {"widget", "ifShown"});
                s.Target = String(Member(body, at, "widget"), at + "/widget");
                if (body.contains("ifShown"))
                    s.IfShown = Bool(body["ifShown"], at + "/ifShown");
            } else {
                s.Target = String(body, at);
            }
        } else if (kind == "text") {
            OnlyKeys(body, at, {"field", "value"});
            s.Type = ScriptStep::Kind::Text;
            s.Target = String(Member(body, at, "field"), at + "/field");
            const Json& typed = Member(body, at, "value");
            // Not read with String, which refuses "": typing an empty value is allowed.
            if (!typed.is_string())
                Fail(at + "/value", "expected a text");
            s.Typed = typed.get<std::string>();
        } else if (kind == "key") {
            s.Type = ScriptStep::Kind::Key;
            // Keys would accept a list, so it is refused first; this step is for one key.
            if (body.is_array())
                Fail(at, "expected one key name (\"hold\" takes several)");
            s.Keys = Keys(body, at);
        } else if (kind == "hold") {
            OnlyKeys(value, path, {"hold", "seconds"});
            s.Type = ScriptStep::Kind::Hold;
            s.Keys = Keys(body, at);
            s.Seconds = Number(Member(value, path, "seconds"), path + "/seconds", 0.0, kMaxSeconds);
        } else if (kind == "give") {
            s.Type = ScriptStep::Kind::Give;
            if (!body.is_object() || body.empty())
                Fail(at, "expected {\"CONSUMABLE\": AMOUNT}");
            // One step may give several things. They are stored in the sorted order of the JSON
            // object, not as written: {"WOOD": 5, "COIN": 10} gives COIN first. Amounts run from 1
            // to a billion, which fits an int, so a give can neither be empty nor take away.
            for (auto it = body.begin(); it != body.end(); ++it)
                s.Gives.emplace_back(it.key(), int(Whole(it.value(), at + "/" + it.key(), 1, 1'000'000'000)));
        } else if (kind == "step") {
            s.Type = ScriptStep::Kind::Step;
            // A text selects by name and a number by position, counted from 1; only the matching
            // field is set.
            if (body.is_string())
                s.StepName = String(body, at);
            else
                s.StepIndex = int(Whole(body, at, 1, 100'000));
        } else if (kind == "load") {
            s.Type = ScriptStep::Kind::Load;
            // Tests for any number, not just whole ones, so 1.5 goes to Whole and is reported as
            // not whole instead of as a missing text. Here 0 is a valid index, unlike in "step".
            if (body.is_number()) {
                s.LoadIndex = int(Whole(body, at, 0, 1000));
            } else if (body.is_object()) {
                OnlyKeys(body, at, {"scene", "expedition"});
                s.Target = String(Member(body, at, "scene"), at + "/scene");
                s.LoadExpedition = int(Whole(Member(body, at, "expedition"), at + "/expedition", 0, 1000));
            } else {
                s.Target = String(body, at);
            }
        } else if (kind == "screenshot") {
            s.Type = ScriptStep::Kind::Screenshot;
            s.Target = String(body, at);
            // Comparing the path with its own last part rules out folders: "shots/a.png" differs
            // from "a.png". The extension must match exactly, so "a.PNG" fails, and so does
            // ".png", which counts as a name without an extension.
            const std::filesystem::path file(s.Target);
            // A script names a picture beside itself or in the run's folder, never elsewhere.
            if (file.is_absolute() || file.filename() != file || file.extension() != ".png")
                Fail(at, "expected a file name ending in .png, without folders");
        } else if (kind == "set") {
            s.Type = ScriptStep::Kind::Set;
            if (!body.is_object() || body.size() != 1)
                Fail(at, "expected {\"OPTION\": VALUE}");
            s.Target = body.begin().key();
            // The value is kept as JSON with its type, so true and "true" stay different. Numbers
            // with a fraction, null, lists and objects are refused below.
            s.SetValue = body.begin().value();
            if (!s.SetValue.is_string() && !s.SetValue.is_boolean() && !s.SetValue.is_number_integer())
                Fail(at + "/" + s.Target, "expected a text, a whole number, true or false");
        } else if (kind == "cheat") {
            s.Type = ScriptStep::Kind::Cheat;
            s.Target = String(body, at);
        } else if (kind == "expect") {
            s.Type = ScriptStep::Kind::Expect;
            s.Condition = Condition(body, at);
        } else {
            Fail(at, "unknown step (expected wait, drag, chase, tap, key, hold, give, step, load, set, cheat, screenshot or expect)");
        }
        return s;
    }

    // Accepts just one form, date, "T", time and a closing "Z"; offsets such as "+01:00" and
    // fractions of a second are refused.
    std::chrono::system_clock::time_point Utc(const Json& value, const std::string& path) const {
        const std::string text = String(value, path);
        std::tm parts{};
        std::istringstream in(text);
        in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
        // The order matters: get() takes the "Z" and peek() then checks that nothing follows it,
        // so even a trailing space fails.
        if (in.fail() || in.get() != 'Z' || in.peek() != std::char_traits<char>::eof())
            Fail(path, "expected a UTC time like \"2027-03-01T09:00:00Z\"");
        // timegm reads the parts as UTC; mktime would apply the machine's time zone and shift the
        // result.
        return std::chrono::system_clock::from_time_t(timegm(&parts));
    }

private:
    // Stream output keeps the bounds short in messages: 0.001 stays "0.001", where std::to_string
    // gives "0.001000".
    static std::string Text(double number) {
        std::ostringstream out;
        out << number;
        return out.str();
    }

    std::string _fileName;
};

} // namespace

// Maps a key name from a script to the name the keyboard reports, or nothing when it is unknown.
// Single letters may be in either case, so "w" gives "W"; longer names must match exactly, so "up"
// and "f5" are unknown.
std::optional<std::string> ScriptFile::KeyboardName(std::string_view name) {
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return std::string(name);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return std::string(1, char(name[0] - 'a' + 'A'));
    // The names the window's keyboard reports for the same keys.
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"Up", "Up"},       {"Down", "Down"},     {"Left", "Left"},     {"Right", "Right"},
        {"Space", "Space"}, {"Enter", "Return"},  {"Escape", "Escape"}, {"Tab", "Tab"},
        {"Backspace", "Backspace"}, {"LeftShift", "Left Shift"}};
    for (const auto& [script, keyboard] : kNamed)
        if (name == script)
            return std::string(keyboard);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // Any character that is not a digit makes the number negative for good: "F1x" ends at -100
        // and "Fx5" at -100 * 10 + 5 = -995, both outside 1 to 12. The test for a leading zero
        // refuses "F05", which would otherwise count as 5.
        int number = 0;
        for (char ch : name.substr(1))
            number = ch >= '0' && ch <= '9' ? number * 10 + (ch - '0') : -100;
        if (number >= 1 && number <= 12 && name[1] != '0')
            return std::string(name);
    }
    return std::nullopt;
}

// Reads the whole file before parsing. The path given here becomes the file name at the start of
// each error message, so parse errors name the file as the caller wrote it.
ScriptFile ScriptFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Engine::FormatException(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The steps are read in file order after the root's own keys. `fileName` is used for messages and
// kept in the result; nothing is opened, so a script can also come from memory.
ScriptFile ScriptFile::Parse(std::string_view text, const std::string& fileName) {
    ScriptReader reader(fileName);
    Json root;
    try {
        // The library's own exception is turned into a FormatException, so a caller handles broken
        // JSON and wrong content in the same way.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw Engine::FormatException(fileName + ": /: invalid JSON: " + e.what());
    }
    // Must come before the lookups below, as it also makes sure that the root is an object. The
    // root's path is "", which lets the paths of its members start with "/".
    reader.OnlyKeys(root, "", {"seed", "utc", "steps"});
    ScriptFile script;
    script.FileName = fileName;
    // The allowed range is exactly that of uint32, so the cast changes no value. Without the key
    // the field keeps its default, and the same goes for "utc".
    if (root.contains("seed"))
        script.Seed = std::uint32_t(reader.Whole(root["seed"], "/seed", 0, 4'294'967'295L));
    if (root.contains("utc"))
        script.Utc = reader.Utc(root["utc"], "/utc");
    const Json& steps = reader.Member(root, "", "steps");
    // Only the type is checked: an empty list is accepted and gives a script without steps.
    if (!steps.is_array())
        reader.Fail("/steps", "expected a list of steps");
    for (size_t i = 0; i < steps.size(); ++i)
        script.Steps.push_back(reader.Step(steps[i], "/steps/" + std::to_string(i)));
    return script;
}

// Tells whether a screenshot may be reached from step `index` with no step between them that takes
// a frame. In tap, expect, screenshot the answer for 0 is true; with a wait of 5 frames in place
// of the expect it is false.
bool ScriptFile::PictureDue(std::size_t index) const {
    using Kind = ScriptStep::Kind;
    // Starts after `index`, so a screenshot at `index` itself does not count, and the last step
    // gives false.
    for (std::size_t i = index + 1; i < Steps.size(); ++i) {
        const ScriptStep& step = Steps[i];
        if (step.Type == Kind::Screenshot)
            return true;
        // The steps a frame may pass without playing one; a give waiting for a ledger (a step for a
        // runner) takes frames,
        // but a picture is drawn a frame early rather than missed.
        const bool frameless = step.Type == Kind::Expect || step.Type == Kind::Give || step.Type == Kind::Step ||
                               step.Type == Kind::Text || step.Type == Kind::Load || step.Type == Kind::Set || step.Type == Kind::Cheat ||
                               (step.Type == Kind::WaitFrames && step.Frames == 0) ||
                               (step.Type == Kind::WaitSeconds && step.Seconds <= 0.0);
        // The first step that takes a frame settles it: a later picture belongs to a later frame,
        // and this will be asked again from a later index.
        if (!frameless)
            return false;
    }
    return false;
}

} // namespace Tarnvale::App
