#pragma once

#include <filesystem>
#include <string>

namespace Tarnvale::Testing {

/// A fresh folder under the system temp dir, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

/// The repository root, where content/ lives.
std::filesystem::path SourceDir();

} // namespace Tarnvale::Testing
