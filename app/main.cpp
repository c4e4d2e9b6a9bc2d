#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/game/TarnvaleGame.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Tarnvale::App::AppOptions options;
    try {
        options = Tarnvale::App::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tarnvale: %s\n%s", e.what(), Tarnvale::App::AppOptions::Usage());
        return 2;
    }
    try {
        Tarnvale::App::AppHost host(options);
        Tarnvale::App::TarnvaleGame game;
        return host.Run(game);
    } catch (const std::exception& e) {
        Engine::Log::Error("Tarnvale cannot run: {}", e.what());
        return 1;
    }
}
