/*
 * Keeps one process-wide map from names to probe functions, which Register, Unregister and Read
 * share.
 */
#include "game/core/utils/ScriptProbes.h"

#include <map>

namespace Tarnvale::Utils {

namespace {

std::map<std::string, ScriptProbes::Probe, std::less<>>& Probes() {
    // Built on first use, so it exists however early a probe is registered; std::less<> allows
    // lookup by string_view.
    static std::map<std::string, ScriptProbes::Probe, std::less<>> probes;
    return probes;
}

} // namespace

void ScriptProbes::Register(std::string name, Probe probe) { Probes()[std::move(name)] = std::move(probe); }

void ScriptProbes::Unregister(std::string_view name) {
    if (auto it = Probes().find(name); it != Probes().end())
        Probes().erase(it);
}

std::optional<nlohmann::json> ScriptProbes::Read(std::string_view name, Engine::DiContainer* level) {
    auto it = Probes().find(name);
    // Calling an empty std::function would throw, so it reads as none.
    if (it == Probes().end() || !it->second)
        return std::nullopt;
    return it->second(level);
}

} // namespace Tarnvale::Utils
