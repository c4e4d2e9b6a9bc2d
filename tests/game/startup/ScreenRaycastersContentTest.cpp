/*
 * Walks the UI templates in a folder and finds controls that can never be pressed because their
 * nearest enabled canvas has no enabled GraphicRaycaster. RaycasterCheck learns which component
 * types take presses by creating one of each through the game's own registry, then carries the
 * nearest canvas down the object tree and writes a line per unreachable control. One test runs it
 * over the shipped templates and expects no lines. The others change a copy of the inventory
 * screen in a temporary folder and expect a certain line, or none, which proves that the check can
 * fail.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "game/startup/GameStartup.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// What the check saw over a templates folder: how many controls take presses, and one line
/// "<file>: <object path>: <type> ..." per control whose nearest canvas has no raycaster.
struct RaycasterReport {
    // Lets the tests tell a clean result from a check that found nothing to look at.
    int controls = 0;
    std::vector<std::string> faults;
};

/// The event system sends a press only to a graphic whose nearest enabled canvas carries an
/// enabled GraphicRaycaster, so a nested canvas without one silently swallows every control under
/// it. A control here is any component that takes pointer presses, clicks or drags.
class RaycasterCheck {
public:
    // Uses the game's own registration, so a component type added there is covered without a list
    // to keep up here.
    RaycasterCheck() { Startup::GameStartup::RegisterContentTypes(_components, _assets); }

    RaycasterReport Run(const fs::path& templates) {
        RaycasterReport report;
        for (const auto& entry : fs::recursive_directory_iterator(templates)) {
            // Relative with forward slashes, so the lines read the same on each platform and a
            // copy in another folder gives the same text as the shipped file.
            const std::string file = fs::relative(entry.path(), templates).generic_string();
            if (!entry.is_regular_file() || !file.ends_with(".template.json"))
                continue;
            // Each template starts without a canvas; nothing is carried over from one file to the
            // next.
            Walk(Json::parse(std::ifstream(entry.path())), "", nullptr, file, report);
        }
        return report;
    }

private:
    struct NearestCanvas {
        // Kept for the message, since the canvas at fault may sit several levels above the
        // control.
        std::string path;
        bool raycaster = false;
    };

    // A component without the field counts as enabled; only an explicit false switches it off.
    static bool Enabled(const Json& component) { return component.value("enabled", true); }

    // The answer comes from the class, not from the type's name: one instance is created and asked
    // for the three pointer interfaces. Types the registry does not know stay at false.
    bool TakesPresses(const std::string& type) {
        // try_emplace reports whether the type is new, so an instance is made at most once per
        // type however many templates use it.
        auto [it, fresh] = _pressable.try_emplace(type, false);
        if (fresh)
            if (const auto* entry = _components.Find(type)) {
                const std::unique_ptr<Engine::Component> made = entry->create();
                it->second = dynamic_cast<Engine::IPointerClickHandler*>(made.get()) ||
                             dynamic_cast<Engine::IPointerDownHandler*>(made.get()) ||
                             dynamic_cast<Engine::IDragHandler*>(made.get());
            }
        return it->second;
    }

    // The canvas is null until one is met on the way down. The report is shared by the whole walk
    // and only added to.
    void Walk(const Json& object, const std::string& parent, const NearestCanvas* canvas, const std::string& file,
              RaycasterReport& report) {
        const std::string path = (parent.empty() ? "" : parent + "/") + object.value("name", std::string("?"));
        const Json components = object.value("components", Json::array());
        // Lives in this call's frame while the children point to it. That holds because they are
        // walked before the call returns; the pointer must not be kept longer.
        NearestCanvas own;
        // The canvas is settled before any control is judged, so a button listed ahead of the
        // Canvas on the same object is still measured against it. A disabled canvas is passed over
        // and the one above stays in force.
        for (const Json& component : components)
            if (component.value("type", "") == "Canvas" && Enabled(component)) {
                own.path = path;
                // Only raycasters on the canvas's own object count; one on a parent does not help.
                for (const Json& other : components)
                    own.raycaster |= other.value("type", "") == "GraphicRaycaster" && Enabled(other);
                canvas = &own;
            }
        for (const Json& component : components) {
            const std::string type = component.value("type", "");
            if (!Enabled(component) || !TakesPresses(type))
                continue;
            // Counted even without a canvas above. Such a control is no fault, because nothing in
            // this template says which canvas it will end up under.
            ++report.controls;
            if (canvas && !canvas->raycaster)
                report.faults.push_back(file + ": " + path + ": " + type + " takes no press: its canvas '" + canvas->path +
                                        "' has no GraphicRaycaster");
        }
        for (const Json& child : object.value("children", Json::array()))
            Walk(child, path, canvas, file, report);
    }

    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    // Answers by type name, kept for the life of the check.
    std::map<std::string, bool> _pressable;
};

// Each line ends in a newline, the last one too, which the search for a complete line ending
// relies on.
std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(ScreenRaycasters, EveryShippedControlUnderACanvasTakesPresses) {
    RaycasterCheck check;
    const RaycasterReport report = check.Run(SourceDir() / "content" / "templates");
    // Without this floor, a wrong folder or a broken registration would give zero controls, zero
    // faults and a passing test.
    ASSERT_GT(report.controls, 50) << "the check sees the screens' buttons";
    EXPECT_TRUE(report.faults.empty()) << Lines(report.faults);
}

struct MissingRaycasterCase {
    std::string name;
    /// Changes the shipped inventory screen's template.
    std::function<void(Json&)> change;
    /// A line the check must give, or empty when the change leaves every control reachable.
    std::string fault;
};

void PrintTo(const MissingRaycasterCase& c, std::ostream* os) { *os << c.name; }

// Returns a reference into the tree, so edits reach the screen that is later written out. It looks
// at direct children only, and throws when the name is gone so that a renamed object breaks the
// case instead of leaving it without effect.
Json& Child(Json& object, const std::string& name) {
    for (Json& child : object["children"])
        if (child["name"] == name)
            return child;
    throw std::runtime_error("no child " + name);
}

void EraseRaycaster(Json& object) {
    Json& components = object["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == "GraphicRaycaster") {
            // Erasing invalidates the iterator, so the function leaves at once. It removes the
            // first raycaster only.
            components.erase(it);
            return;
        }
    throw std::runtime_error("no raycaster on " + object["name"].get<std::string>());
}

class MissingRaycaster : public ::testing::TestWithParam<MissingRaycasterCase> {};

TEST_P(MissingRaycaster, AControlUnderACanvasWithoutOneFailsWithTheTemplateAndPath) {
    const MissingRaycasterCase& c = GetParam();
    TempDir dir;
    // The copy keeps its subfolder because the expected lines start with "inventory/".
    fs::create_directories(dir.Path() / "inventory");
    Json screen = Json::parse(std::ifstream(SourceDir() / "content" / "templates" / "inventory" / "PlayerInventory.template.json"));
    c.change(screen);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the check reads it.
    std::ofstream(dir.Path() / "inventory" / "PlayerInventory.template.json") << screen.dump(2);

    RaycasterCheck check;
    const RaycasterReport report = check.Run(dir.Path());
    ASSERT_GT(report.controls, 0);
    if (c.fault.empty()) {
        EXPECT_TRUE(report.faults.empty()) << Lines(report.faults);
        return;
    }
    // One missing raycaster can cut off many controls, so the expected line need only be among the
    // faults. The added newline keeps a longer line that merely begins the same from matching.
    EXPECT_NE(Lines(report.faults).find(c.fault + "\n"), std::string::npos) << Lines(report.faults);
}

INSTANTIATE_TEST_SUITE_P(
    InventoryScreen, MissingRaycaster,
    ::testing::Values(
        MissingRaycasterCase{"as_shipped", [](Json&) {}, ""},
        MissingRaycasterCase{"screen_canvas_without_raycaster", [](Json& root) { EraseRaycaster(root); },
                             "inventory/PlayerInventory.template.json: PlayerInventory/Header/Close: Button takes no "
                             "press: its canvas 'PlayerInventory' has no GraphicRaycaster"},
        MissingRaycasterCase{"raycaster_switched_off",
                             [](Json& root) {
                                 // The component stays in the template but is disabled, which must
                                 // count the same as having none.
                                 for (Json& component : root["components"])
                                     if (component["type"] == "GraphicRaycaster")
                                         component["enabled"] = false;
                             },
                             "inventory/PlayerInventory.template.json: PlayerInventory/Consumables/Tabs/Cards: Button "
                             "takes no press: its canvas 'PlayerInventory' has no GraphicRaycaster"},
        // A canvas of its own deeper down needs its own raycaster, whatever the screen's canvas has.
        MissingRaycasterCase{"nested_canvas_without_raycaster",
                             [](Json& root) { Child(root, "Header")["components"].push_back({{"type", "Canvas"}}); },
                             "inventory/PlayerInventory.template.json: PlayerInventory/Header/Close: Button takes no "
                             "press: its canvas 'PlayerInventory/Header' has no GraphicRaycaster"},
        // Item views are made without a canvas and placed under a screen's at run time.
        MissingRaycasterCase{"no_canvas_at_all",
                             [](Json& root) {
                                 // The raycaster goes along with the canvas, leaving the controls
                                 // with no canvas above them; they are counted but must give no
                                 // fault.
                                 EraseRaycaster(root);
                                 Json& components = root["components"];
                                 for (auto it = components.begin(); it != components.end(); ++it)
                                     if ((*it)["type"] == "Canvas") {
                                         components.erase(it);
                                         // The loop must end here, as the iterator is no longer
                                         // valid after the erase.
                                         break;
                                     }
                             },
                             ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
