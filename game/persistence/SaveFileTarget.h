#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace Tarnvale::Persistence {

/// The main file of one save type and the writes that replace it. Every write gets its own
/// process file beside the main file ("<stem>_process_<n>.<ext>"), written in full and synced,
/// then renamed over the main file: a crash at any moment leaves the old or the new main file,
/// never a mix. Writes are numbered when their snapshot is taken; a write whose snapshot is older
/// than one already on disk is dropped, so the newest state always wins.
/// Numbering is main-thread only; Write may run on any thread, several at once.
class SaveFileTarget {
public:
    /// `mainPath`: the main file; `processStem`: the main path without extension plus "_process";
    /// `extension`: without the dot.
    SaveFileTarget(std::filesystem::path mainPath, std::string processStem, std::string extension);

    const std::filesystem::path& MainPath() const { return _mainPath; }

    /// The number of the next write (main thread).
    std::uint64_t NextSequence() { return ++_lastSequence; }

    /// Writes `content` as write number `sequence`. Returns true when it replaced the main file,
    /// false when a newer write was already there. Throws IOException naming the file on failure;
    /// the main file is then untouched and the process file removed.
    bool Write(std::uint64_t sequence, std::string_view content);

    /// Writes running now (started on a worker and not yet finished).
    int InFlight() const { return _inFlight.load(std::memory_order_acquire); }

    /// Deletes process files left by interrupted writes; a file that cannot be deleted is logged
    /// as a warning and left.
    void DeleteLeftovers() const;

    /// The process file of write number `sequence`.
    std::filesystem::path ProcessPath(std::uint64_t sequence) const;

private:
    std::filesystem::path _mainPath;
    std::string _processStem;
    std::string _extension;
    std::uint64_t _lastSequence = 0;
    std::mutex _commitMutex;
    std::uint64_t _committed = 0;
    std::atomic<int> _inFlight{0};
};

} // namespace Tarnvale::Persistence
