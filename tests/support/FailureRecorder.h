#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace Tarnvale::Testing {

/// Collects the messages of the failures that reach the unobserved-failure handler while it
/// lives (forgotten tasks that failed), then puts the previous handler back.
class FailureRecorder {
public:
    FailureRecorder() {
        _previous = Engine::SetUnobservedFailureHandler([this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                messages.push_back(error.what());
            } catch (...) {
                messages.push_back("?");
            }
        });
    }
    ~FailureRecorder() { Engine::SetUnobservedFailureHandler(std::move(_previous)); }
    FailureRecorder(const FailureRecorder&) = delete;
    FailureRecorder& operator=(const FailureRecorder&) = delete;

    std::vector<std::string> messages;

private:
    Engine::UnobservedFailureHandler _previous;
};

} // namespace Tarnvale::Testing
