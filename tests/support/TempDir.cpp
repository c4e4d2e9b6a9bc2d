/*
 * Makes and deletes uniquely named test folders, and finds the repository root from the
 * environment, the build or the working directory.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace Tarnvale::Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The pid separates concurrent processes, the counter the objects within one.
    auto name = "tarnvale-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(rd());
    _path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path SourceDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("TARN_SOURCE_DIR"); env && *env)
        return env;
#ifdef TARN_SOURCE_DIR
    return TARN_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

} // namespace Tarnvale::Testing
