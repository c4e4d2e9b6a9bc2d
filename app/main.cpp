/*
 * Parses the command line, loads the optional script and runs the game under a host built from
 * both. Exit code 2 means refused arguments or a malformed script, with the reason on stderr; 1
 * means an exception while the host or game was set up or run. Otherwise Run decides the code.
 */
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/ScriptFile.h"
#include "app/game/TarnvaleGame.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Tarnvale::App::AppOptions options;
    try {
        options = Tarnvale::App::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tarnvale: %s\n%s", e.what(), Tarnvale::App::AppOptions::Usage());
        return 2;
    }
    std::optional<Tarnvale::App::ScriptFile> script;
    if (options.Script) {
        // Checked whole before anything runs.
        try {
            script = Tarnvale::App::ScriptFile::Load(*options.Script);
        } catch (const Engine::FormatException& e) {
            std::fprintf(stderr, "tarnvale: %s\n", e.what());
            return 2;
        }
    }
    try {
        Tarnvale::App::AppHost host(options, std::move(script));
        // Declared after the host, so it is destroyed first.
        Tarnvale::App::TarnvaleGame game;
        return host.Run(game);
    } catch (const std::exception& e) {
        Engine::Log::Error("Tarnvale cannot run: {}", e.what());
        return 1;
    }
}
