/*
 * Replaces a main file through numbered process files. Write fills and syncs its own file without
 * a lock, then holds _commitMutex while it compares its number with _committed and renames.
 * Parallel writes may therefore finish in any order, and a late older one removes its own file.
 * DeleteLeftovers clears process files that never reached the rename.
 */
#include "game/persistence/SaveFileTarget.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Tarnvale::Persistence {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw Engine::IOException(what + " " + path.string() + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        // write may take only part of the data: if 4 of 10 bytes are accepted, the next round
        // starts 4 further on with 6 left.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write", path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

// So the rename itself survives a power loss; a failure here costs durability, not consistency.
void SyncFolder(const std::filesystem::path& folder) {
    // A main path that is a bare file name has an empty parent, which stands for the working
    // folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

struct InFlightScope {
    std::atomic<int>& count;
    explicit InFlightScope(std::atomic<int>& c) : count(c) { count.fetch_add(1, std::memory_order_acq_rel); }
    ~InFlightScope() { count.fetch_sub(1, std::memory_order_acq_rel); }
};

} // namespace

SaveFileTarget::SaveFileTarget(std::filesystem::path mainPath, std::string processStem, std::string extension)
    : _mainPath(std::move(mainPath)), _processStem(std::move(processStem)), _extension(std::move(extension)) {}

std::filesystem::path SaveFileTarget::ProcessPath(std::uint64_t sequence) const {
    return std::filesystem::path(_processStem + "_" + std::to_string(sequence) + "." + _extension);
}

bool SaveFileTarget::Write(std::uint64_t sequence, std::string_view content) {
    InFlightScope inFlight(_inFlight);
    const std::filesystem::path process = ProcessPath(sequence);
    const int fd = ::open(process.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("Cannot create", process, errno);
    try {
        WriteAll(fd, content, process);
        // Synced before the rename; otherwise a power loss could leave the main path naming a file
        // whose bytes never reached the disk.
        if (::fsync(fd) != 0)
            Fail("Cannot flush", process, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(process.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        // unlink may overwrite errno, so the cause is kept first.
        const int error = errno;
        ::unlink(process.c_str());
        Fail("Cannot close", process, error);
    }
    {
        std::lock_guard lock(_commitMutex);
        // Check and rename share one lock. If write 4 commits before write 3, 3 <= 4 drops the
        // late one.
        if (sequence <= _committed) {
            ::unlink(process.c_str());
            return false;
        }
        if (::rename(process.c_str(), _mainPath.c_str()) != 0) {
            const int error = errno;
            ::unlink(process.c_str());
            Fail("Cannot replace", _mainPath, error);
        }
        // Set only after the rename worked: a failed write 5 must not make a pending write 4 count
        // as outdated.
        _committed = sequence;
    }
    SyncFolder(_mainPath.parent_path());
    return true;
}

// The name pattern also fits the process file of a running write, so call this only while none is
// in flight.
void SaveFileTarget::DeleteLeftovers() const {
    const std::filesystem::path folder = _mainPath.parent_path().empty() ? "." : _mainPath.parent_path();
    const std::string prefix = std::filesystem::path(_processStem).filename().string();
    const std::string suffix = "." + _extension;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // With prefix main_process and suffix .json, main_process_12.json leaves "_12" and is
        // deleted, while main_processor.json leaves "or" and stays.
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // "<stem>_process.<ext>" or "<stem>_process_<n>.<ext>"; nothing else of the folder.
        if (!middle.empty() && (middle[0] != '_' || middle.find_first_not_of("0123456789", 1) != std::string::npos))
            continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
        if (removeError)
            Engine::Log::Warning("Cannot delete " + it->path().string() + ": " + removeError.message());
    }
}

} // namespace Tarnvale::Persistence
