/*
 * Checks how debug options are grouped, ordered and looked up by name. Options belong to a
 * container, and a registry searches the containers added to it. Value options hold a getter and a
 * setter instead of a value, so a change made through an option lands in the caller's own
 * variable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/DebugOptions.h"

namespace Engine {
namespace {

std::vector<std::string> Names(const DebugOptionCategory& category) {
    std::vector<std::string> names;
    for (const DebugOption* option : category.Options)
        names.push_back(option->Name);
    return names;
}

TEST(DebugOptions, TheLayoutGroupsByCategoryThenOrdersByPriorityThenTheRestByName) {
    DebugOptionContainer container("Test");
    int presses = 0;
    // Options are added out of order so that insertion order cannot pass the test. First has
    // priority 0, Early and Late tie at 7 and fall back on their names, and the two without a
    // priority follow by name.
    container.AddButton("Zulu", "B", std::nullopt, [&] { ++presses; });
    container.AddButton("Alpha", "B", std::nullopt, [&] { ++presses; });
    container.AddButton("Late", "B", 7, [&] { ++presses; });
    container.AddButton("Early", "B", 7, [&] { ++presses; });
    container.AddInt("First", "B", 0, [] { return 1; }, [](int) {});
    // Category A comes first although its only option has priority 8 and was added last:
    // priorities count only inside a category.
    container.AddToggle("Only", "A", 8, [] { return false; }, [](bool) {});

    const auto layout = container.Layout();
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].Name, "A");
    EXPECT_EQ(layout[1].Name, "B");
    EXPECT_EQ(Names(layout[1]), (std::vector<std::string>{"First", "Early", "Late", "Alpha", "Zulu"}));
}

TEST(DebugOptions, TheRegistryFindsAMemberOverItsContainersAndForgetsARemovedOne) {
    DebugOptionRegistry registry;
    auto container = std::make_shared<DebugOptionContainer>("Test");
    std::string text = "Wood";
    container->AddText("Name", "C", 0, [&] { return text; }, [&](const std::string& v) { text = v; });
    registry.Add(container);
    registry.Add(container);
    EXPECT_EQ(registry.Containers().size(), 1u) << "adding twice keeps one";

    const DebugOption* option = registry.Find("Name");
    ASSERT_NE(option, nullptr);
    option->SetText("Stone");
    EXPECT_EQ(text, "Stone");
    EXPECT_EQ(registry.Find("Missing"), nullptr);

    registry.Remove(*container);
    EXPECT_EQ(registry.Find("Name"), nullptr);
}

TEST(DebugOptions, AContainerRefusesASecondOptionOfOneName) {
    DebugOptionContainer container("Test");
    container.AddButton("Go", "C", std::nullopt, [] {});
    // The name alone decides, even though the kind of option and the priority differ.
    EXPECT_THROW(container.AddInt("Go", "C", 1, [] { return 0; }, [](int) {}), InvalidOperationException);
}

} // namespace
} // namespace Engine
