#pragma once

#include <string>
#include <vector>

namespace Tarnvale::Standins {

/// The calls the least-form services received, in order ("TurretsService.Init"). Bound once per run,
/// so a headless run (or a test) can see which collaborator the start-up reached and when.
/// Main thread only.
class StandinCallLog {
public:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    const std::vector<std::string>& Calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::vector<std::string> _calls;
};

} // namespace Tarnvale::Standins
