/*
 * Forks a child tied to the parent by a pipe, where a single byte means the work has begun. The
 * parent polls for that byte, then kills and reaps the child once.
 */
#include "tests/support/KilledChild.h"

#include <csignal>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tarnvale::Testing {

KilledChild::KilledChild(const Body& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    _pid = ::fork();
    if (_pid == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        bool told = false;
        // Only the first call writes, so a body may report on each turn of a loop.
        body([&] {
            if (told)
                return;
            told = true;
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(out, &byte, 1);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so a child that exits unreported hangs up the pipe
    // and wakes the poll early.
    if (_pid < 0)
        ::close(fds[0]);
    else
        _startedFd = fds[0];
}

KilledChild::~KilledChild() {
    if (_pid > 0)
        Kill();
    if (_startedFd >= 0)
        ::close(_startedFd);
}

bool KilledChild::WaitUntilStarted(std::chrono::milliseconds limit) {
    if (_startedFd < 0)
        return false;
    pollfd wait{_startedFd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(limit.count())) != 1)
        return false;
    char byte = 0;
    // A read of nothing means the child closed its end: it ended without reporting.
    return ::read(_startedFd, &byte, 1) == 1;
}

bool KilledChild::Kill() {
    if (_pid <= 0)
        return false;
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    // Forgetting the pid keeps a second Kill, or the destructor's, from signalling a reused
    // number.
    _pid = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace Tarnvale::Testing
