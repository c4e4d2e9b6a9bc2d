/*
 * Sends each message to a stderr logger and then to the registered sinks, unless logging is
 * switched off. The flag is atomic; one mutex guards the sink list and the id counter.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
    void* user;
};

std::atomic<bool> g_enabled{true};
std::mutex g_sinksMutex;
std::vector<SinkEntry> g_sinks;
int g_nextSinkId = 1;

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("tarnvale");
        created->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return created;
    }();
    return *logger;
}

} // namespace

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled); }
bool Log::IsEnabled() { return g_enabled.load(); }

void Log::Write(LogLevel level, std::string_view message) {
    if (!IsEnabled())
        return;
    // The text is passed as an argument of "{}", so braces in it are not read as format fields.
    switch (level) {
    case LogLevel::Info: Logger().info("{}", message); break;
    case LogLevel::Warning: Logger().warn("{}", message); break;
    case LogLevel::Error: Logger().error("{}", message); break;
    }
    // Sinks run under the lock, so once RemoveSink returns its sink is no longer running. A sink
    // must not call Write, AddSink or RemoveSink, as std::mutex is not recursive.
    std::lock_guard lock(g_sinksMutex);
    for (const auto& entry : g_sinks)
        entry.sink(level, message, entry.user);
}

int Log::AddSink(Sink sink, void* user) {
    std::lock_guard lock(g_sinksMutex);
    int id = g_nextSinkId++;
    g_sinks.push_back({id, sink, user});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(g_sinksMutex);
    std::erase_if(g_sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

} // namespace Engine
