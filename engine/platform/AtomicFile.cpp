/*
 * Replaces whole files through a temp file and reads them back whole. Write goes through a fixed
 * order: create the folder, fill and sync the temp file, close it, rename it over the target, then
 * sync the folder. Until the rename the target is not touched, so a failure before it costs only
 * the temp file. System call errors become IOException with the path and the system's text.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// The error code is passed in, so nothing done while building the message can change it.
[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw IOException(what + " '" + path.string() + "': " + std::strerror(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Hands the descriptor to the caller and leaves -1 behind, so the destructor does not close it
    // a second time.
    int Release() { return std::exchange(_fd, -1); }

private:
    int _fd;
};

void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
    size_t written = 0;
    // A write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
    // byte 4. A call interrupted by a signal is simply repeated.
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowIo("Cannot write", path, errno);
        }
        written += static_cast<size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable; a folder that cannot be opened only loses durability.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    return std::filesystem::path(path.string() + ".tmp");
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view content) {
    const auto folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw IOException("Cannot create folder '" + folder.string() + "': " + ec.message());
    }
    const auto temp = TempPathFor(path);
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
        ThrowIo("Cannot create", temp, errno);
    try {
        WriteAll(fd.Get(), content, temp);
        // The data must be on disk before the rename, or a power loss could leave the new name on
        // incomplete content.
        if (::fsync(fd.Get()) != 0)
            ThrowIo("Cannot sync", temp, errno);
        if (::close(fd.Release()) != 0)
            ThrowIo("Cannot close", temp, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            ThrowIo("Cannot replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block, since the temp file has become the target by now.
    SyncFolder(folder);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    if (std::filesystem::is_directory(path, ec))
        throw IOException("Cannot read '" + path.string() + "': it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ThrowIo("Cannot open", path, errno);
    std::ostringstream text;
    // An empty file sets the fail bit on the string stream, not on the input, so the result is an
    // empty text.
    text << in.rdbuf();
    if (in.bad())
        ThrowIo("Cannot read", path, errno);
    return text.str();
}

} // namespace Engine
