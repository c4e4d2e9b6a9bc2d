/*
 * Checks that the console starts hidden, that F1 and the back quote each flip its visibility, and
 * that a panel's callback runs on a Draw only while the console is visible.
 */
#include <gtest/gtest.h>

#include "app/DebugConsole.h"
#include "app/Window.h"

using namespace Tarnvale::App;

namespace {

SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

TEST(DebugConsole, F1AndTheBackQuoteToggleItAndItDrawsItsPanels) {
    Window window("Console", 640, 360, true);
    DebugConsole console(window.Handle(), window.Context());
    int drawn = 0;
    console.AddPanel("Cheats", [&] { ++drawn; });

    console.Draw();
    EXPECT_EQ(drawn, 0); // hidden until asked for

    EXPECT_TRUE(console.HandleEvent(KeyDown(SDLK_F1)));
    EXPECT_TRUE(console.IsVisible());
    // The visible Draw needs a frame begun on the window; the hidden one above runs without.
    window.BeginFrame();
    console.Draw();
    EXPECT_EQ(drawn, 1);

    EXPECT_TRUE(console.HandleEvent(KeyDown(SDLK_BACKQUOTE)));
    EXPECT_FALSE(console.IsVisible());
    EXPECT_FALSE(console.HandleEvent(KeyDown(SDLK_a)));
}

} // namespace
