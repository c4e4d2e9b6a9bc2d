#pragma once

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace Tarnvale::Testing {

/// A child process for kill tests. The child runs `body`, which calls `started` once its work is
/// under way (after its first save, say). A kill timed from `WaitUntilStarted` lands inside that
/// work however loaded the machine is; one timed from the fork can land before the child has done
/// anything, and a test that counts what the children wrote then fails for no fault.
class KilledChild {
public:
    using Body = std::function<void(const std::function<void()>& started)>;

    /// Forks. The child runs `body` and ends with _exit(0) if it returns.
    explicit KilledChild(const Body& body);
    ~KilledChild();
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool Forked() const { return _pid > 0; }
    /// False when the child ended, or did not report within `limit`.
    bool WaitUntilStarted(std::chrono::milliseconds limit = std::chrono::seconds(120));
    /// Sends SIGKILL and reaps the child: true when the signal ended it, not its own exit.
    bool Kill();

private:
    pid_t _pid = -1;
    int _startedFd = -1;
};

} // namespace Tarnvale::Testing
