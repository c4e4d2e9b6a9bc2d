/*
 * Finds controls of world popups that can be pressed while no input block watches them.
 * UnblockedControls compares the two sets on a loaded template, and WorldPopupNames supplies the
 * shipped popups to run it on. A second, parameterised test damages a copy of one popup at a time
 * and expects exactly the controls that lost their block, which shows that the check can fail.
 * Content types have to be registered before a template is loaded; the fixture's constructor does
 * that.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/presentation/ui/PlayerInputBlock.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/startup/GameStartup.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace fs = std::filesystem;

/// The paths of a popup's pressable controls (its buttons, interactable sliders and scroll views)
/// that no input block of the popup watches: a press on one of them also walks the player.
std::vector<std::string> UnblockedControls(Engine::GameObject* root) {
    // Joins the lists of all blocks in the popup, so being watched by any one of them is enough.
    // Controls are matched by identity, not by path.
    std::set<const Engine::Component*> watched;
    for (auto* block : root->GetComponentsInChildren<Gameplay::Ui::PlayerInputBlockBase>(true))
        for (Engine::Component* control : block->WatchedControls())
            watched.insert(control);
    std::vector<std::string> unblocked;
    auto check = [&](Engine::Component* control) {
        if (!watched.count(control))
            unblocked.push_back(control->GetGameObject()->Path());
    };
    // Buttons are reported first, then sliders, then scroll views; the expected lists are compared
    // in that order.
    for (auto* button : root->GetComponentsInChildren<Engine::Button>(true))
        check(button);
    // A slider that is not interactable is passed over. Buttons and scroll views are checked
    // whatever their state.
    for (auto* slider : root->GetComponentsInChildren<Engine::Slider>(true))
        if (slider->Interactable())
            check(slider);
    for (auto* scroll : root->GetComponentsInChildren<Engine::ScrollRect>(true))
        check(scroll);
    return unblocked;
}

/// The templates under `root`'s templates/ whose root is a world popup, by name. The level
/// templates at the top of the folder are no popups and are skipped.
std::vector<std::string> WorldPopupNames(Engine::ContentDatabase& content) {
    std::vector<std::string> names;
    const fs::path templates = content.Root() / "templates";
    for (const auto& entry : fs::recursive_directory_iterator(templates)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == templates)
            continue;
        std::string name = entry.path().filename().string();
        const std::string suffix = ".template.json";
        // The size test comes first so that the subtraction cannot wrap below zero, and it also
        // rejects a file named just like the suffix. "CraftBuilding.template.json" has 27
        // characters; taking off the suffix's 14 leaves the 13 of "CraftBuilding".
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        name.resize(name.size() - suffix.size());
        if (content.LoadTemplate(name)->GetComponent<Gameplay::Ui::PopupScreenBase>())
            names.push_back(name);
    }
    // Directory order is unspecified, so callers may not rely on the order of the names.
    return names;
}

class PopupInputBlocks : public ::testing::Test {
protected:
    PopupInputBlocks() { Startup::GameStartup::RegisterContentTypes(_components, _assets); }

    // The registries and the scene manager are handed to each test's ContentDatabase. As members
    // of the fixture they outlive it, since it is a local of the test body.
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    Engine::SceneManager _scenes;
};

TEST_F(PopupInputBlocks, EveryPressableControlOfAShippedWorldPopupCarriesAnInputBlock) {
    Engine::ContentDatabase content(SourceDir() / "content", _components, _assets, _scenes);
    const std::vector<std::string> popups = WorldPopupNames(content);
    // The check must see the popups the player presses in the world, or it proves nothing.
    for (const char* expected : {"CraftBuilding", "UnlockBuilding", "UpgradeBuilding", "SimplePopup"})
        EXPECT_NE(std::find(popups.begin(), popups.end(), expected), popups.end()) << expected;
    // Each unwatched control is reported separately and the loop goes on, so one run lists them
    // all.
    for (const std::string& name : popups)
        for (const std::string& path : UnblockedControls(content.LoadTemplate(name)))
            ADD_FAILURE() << name << ": '" << path
                          << "' can be pressed but no input block watches it (add it to the popup's "
                             "ButtonsPlayerInputBlock, SlidersPlayerInputBlock or ScrollRectPlayerInputBlock)";
}

// One way to damage a popup. `templateFile` is relative to templates/ and includes the subfolder,
// and `unblocked` holds the full paths expected from UnblockedControls.
struct BrokenPopup {
    std::string name;
    std::string templateFile;
    /// Edits the template's root object.
    std::function<void(nlohmann::json&)> breakIt;
    std::vector<std::string> unblocked;
};

class BrokenPopups : public PopupInputBlocks, public ::testing::WithParamInterface<BrokenPopup> {};

TEST_P(BrokenPopups, AControlLeftOutOfTheBlocksFailsTheCheck) {
    const BrokenPopup& row = GetParam();
    TempDir dir;
    // Works on a copy of the whole content folder, so the shipped template stays as it is and the
    // database gets a complete root.
    fs::copy(SourceDir() / "content", dir.Path(), fs::copy_options::recursive);
    const fs::path file = dir.Path() / "templates" / row.templateFile;
    nlohmann::json root;
    {
        // The inner scope closes the reader before the same file is opened for writing, which
        // truncates it.
        std::ifstream in(file);
        root = nlohmann::json::parse(in);
    }
    row.breakIt(root);
    // The temporary stream is flushed and closed at the end of this statement, so the database
    // below reads the complete text.
    std::ofstream(file) << root.dump(1);

    Engine::ContentDatabase content(dir.Path(), _components, _assets, _scenes);
    const std::string name = fs::path(row.templateFile).filename().string();
    // Templates are loaded by bare name: "buildings/CraftBuilding.template.json" loses its folder
    // and then everything from the first dot, leaving "CraftBuilding".
    EXPECT_EQ(UnblockedControls(content.LoadTemplate(name.substr(0, name.find('.')))), row.unblocked);
}

/// Drops the root's components of `type`.
void RemoveComponent(nlohmann::json& root, const std::string& type) {
    auto& components = root["components"];
    // erase returns the element after the removed one, so the iterator moves on by itself only
    // when nothing was erased. Neighbouring matches are therefore both removed.
    for (auto it = components.begin(); it != components.end();)
        it = (*it)["type"] == type ? components.erase(it) : it + 1;
}

/// Drops `path` from the list `field` of the root's component `type`.
void RemoveWatched(nlohmann::json& root, const std::string& type, const std::string& field, const std::string& path) {
    // Leaves the block itself and its other entries in place. If the path is not in the list
    // nothing changes, and the row then fails because its control is still watched.
    for (auto& component : root["components"])
        if (component["type"] == type) {
            auto& list = component[field];
            for (auto it = list.begin(); it != list.end();)
                it = *it == path ? list.erase(it) : it + 1;
        }
}

// The rows cover a whole block removed, a single entry removed from a block that stays, and a
// popup whose two buttons both lose their block.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenPopups,
    ::testing::Values(
        BrokenPopup{"sawmill_slider_without_its_block", "buildings/CraftBuilding.template.json",
                    [](nlohmann::json& root) { RemoveComponent(root, "SlidersPlayerInputBlock"); },
                    {"CraftBuilding/Idle/Amount/Slider"}},
        BrokenPopup{"unlock_row_button_left_out", "buildings/UnlockBuilding.template.json",
                    [](nlohmann::json& root) {
                        RemoveWatched(root, "ButtonsPlayerInputBlock", "_buttons", "UnlockBuilding/Layout/Rows/List/Row1/Use");
                    },
                    {"UnlockBuilding/Layout/Rows/List/Row1/Use"}},
        BrokenPopup{"simple_popup_without_blocks", "screens/SimplePopup.template.json",
                    [](nlohmann::json& root) { RemoveComponent(root, "ButtonsPlayerInputBlock"); },
                    {"SimplePopup/Button", "SimplePopup/CloseButton"}}),
    [](const ::testing::TestParamInfo<BrokenPopup>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
