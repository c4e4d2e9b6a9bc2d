#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
    }
    Engine::Log::Info("Tarnvale starting ({} frames)", frames);
    return 0;
}
