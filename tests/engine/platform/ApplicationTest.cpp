/*
 * Checks an Application's callback lists, its quit and pause state, and the paths it reports.
 * Handlers append to a local vector, so one comparison proves both which handlers ran and in what
 * order. The default data path depends on process-wide environment variables, so those cases set
 * them through a scoped guard and leave the environment as they found it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

using Engine::Application;

namespace {

/// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may stop being valid once the variable changes.
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string; the empty _old
    // optional records that difference.
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The callers pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace

TEST(Application, PauseFocusAndQuitReachHandlersInOrder) {
    Application app;
    std::vector<std::string> seen;
    app.PauseCallbacks().Add([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    app.FocusCallbacks().Add([&](bool focus) { seen.push_back(focus ? "focus" : "blur"); });
    app.QuitCallbacks().Add([&] { seen.push_back("quit"); });

    app.RaiseFocus(false);
    app.RaisePause(true);
    app.RaisePause(false);
    app.RaiseQuit();
    // The second call must add nothing: the expected list holds a single "quit".
    app.RaiseQuit();

    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_FALSE(app.IsPaused());
}

TEST(Application, HandlerRemovedWhileRaisingIsSkippedAndOneAddedRunsNextTime) {
    Application app;
    std::vector<int> seen;
    // Declared ahead of the first handler, which captures it by reference, and filled in once the
    // second handler is registered. It has its real value by the time anything is raised.
    int second = 0;
    bool added = false;
    int first = app.PauseCallbacks().Add([&](bool) {
        seen.push_back(1);
        app.PauseCallbacks().Remove(second);
        // Without this flag every raise that reaches the first handler would register one more
        // handler.
        if (!added) {
            added = true;
            app.PauseCallbacks().Add([&](bool) { seen.push_back(3); });
        }
    });
    second = app.PauseCallbacks().Add([&](bool) { seen.push_back(2); });

    // Handler 1 removes handler 2 before its turn and adds handler 3 during the raise, so only 1
    // is recorded.
    app.RaisePause(true);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    app.PauseCallbacks().Remove(first);
    app.RaisePause(false);
    EXPECT_EQ(seen, (std::vector<int>{3}));
    // Handlers 1 and 2 have been removed, which leaves the one added during the first raise.
    EXPECT_EQ(app.PauseCallbacks().Count(), 1u);
}

struct DataPathCase {
    std::string name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
};

class DefaultDataPath : public testing::TestWithParam<DataPathCase> {};

TEST_P(DefaultDataPath, FollowsTheEnvironment) {
    const auto& row = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", row.xdg);
    ScopedEnv home("HOME", row.home);
    EXPECT_EQ(Application::DefaultPersistentDataPath().string(), row.expected);
}

// An absolute XDG_DATA_HOME wins. When it is empty, unset or relative, the path is built from HOME
// plus .local/share.
INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultDataPath,
    testing::Values(DataPathCase{"xdg_set", "/x/data", "/home/p", "/x/data/tarnvale"},
                    DataPathCase{"xdg_empty_uses_home", "", "/home/p", "/home/p/.local/share/tarnvale"},
                    DataPathCase{"xdg_unset_uses_home", std::nullopt, "/home/p", "/home/p/.local/share/tarnvale"},
                    DataPathCase{"relative_xdg_is_ignored", "rel/data", "/home/p", "/home/p/.local/share/tarnvale"}),
    [](const auto& info) { return info.param.name; });

TEST(Application, DataDirOverrideAndStreamingAssetsUnderContentRoot) {
    Application app;
    app.SetPersistentDataPath("/tmp/run-data");
    app.SetContentRoot("/srv/content");
    EXPECT_EQ(app.PersistentDataPath().string(), "/tmp/run-data");
    EXPECT_EQ(app.StreamingAssetsPath().string(), "/srv/content/StreamingAssets");
}
