#pragma once

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

/// A content folder of the test's own and a database over it, with registries for the test to fill.
struct ContentFolder {
    TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    Engine::ContentDatabase content{dir.Path(), components, assets, scenes};

    /// Writes `text` to the file `relative` under the folder, making its folders.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / relative).parent_path());
        std::ofstream(dir.Path() / relative) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) {
        Write("templates/" + name + ".template.json", text);
    }
};

/// Components that must fail to load: the error names the file, then `path`, then `what`.
struct BadComponentsRow {
    const char* name;
    /// The template's "components" list, without its brackets.
    const char* components;
    const char* path;
    const char* what;
};

/// Loads each row as template "Bad" (a failed template is not kept, so each row reads its own file).
inline void ExpectBadComponents(ContentFolder& folder, std::span<const BadComponentsRow> rows) {
    for (const BadComponentsRow& row : rows) {
        SCOPED_TRACE(row.name);
        folder.WriteTemplate("Bad", std::string(R"({"components": [)") + row.components + "]}");
        try {
            folder.content.LoadTemplate("Bad");
            ADD_FAILURE() << "expected a format error";
        } catch (const Engine::FormatException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Bad.template.json: " + std::string(row.path) + ": " + row.what), std::string::npos)
                << message;
        }
    }
}

} // namespace Tarnvale::Testing
