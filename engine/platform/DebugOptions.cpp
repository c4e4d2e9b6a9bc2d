/*
 * Stores debug options in containers and arranges them for display. Each typed adder builds an
 * option through Make, fills in the functions of its kind and passes it to the private Add, which
 * refuses duplicate names. Find and Layout return pointers into the container's own list rather
 * than copies. The registry shares ownership of its containers and searches them in order.
 */
#include "engine/platform/DebugOptions.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine {

const char* DebugOption::KindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::Int:
        return "int";
    case Kind::Toggle:
        return "toggle";
    case Kind::Button:
        return "button";
    }
    // Reached only by a value outside the enum; the switch has no default.
    return "button";
}

namespace {

// Sets the fields common to every kind. The function members stay empty until the adder sets those
// of its kind, so check Type before calling one.
DebugOption Make(std::string name, DebugOption::Kind kind, std::string category, std::optional<int> priority) {
    DebugOption option;
    option.Name = std::move(name);
    option.Type = kind;
    option.Category = std::move(category);
    option.Priority = priority;
    return option;
}

} // namespace

void DebugOptionContainer::Add(DebugOption option) {
    if (Find(option.Name))
        throw InvalidOperationException("Debug option '" + option.Name + "' is already in " + _name);
    // Growing the vector can move its elements, so pointers taken from Find or Layout must not be
    // used after another Add.
    _options.push_back(std::move(option));
}

void DebugOptionContainer::AddText(std::string name, std::string category, std::optional<int> priority,
                                   std::function<std::string()> get, std::function<void(const std::string&)> set) {
    DebugOption option = Make(std::move(name), DebugOption::Kind::Text, std::move(category), priority);
    option.GetText = std::move(get);
    option.SetText = std::move(set);
    Add(std::move(option));
}

void DebugOptionContainer::AddInt(std::string name, std::string category, std::optional<int> priority,
                                  std::function<int()> get, std::function<void(int)> set) {
    DebugOption option = Make(std::move(name), DebugOption::Kind::Int, std::move(category), priority);
    option.GetInt = std::move(get);
    option.SetInt = std::move(set);
    Add(std::move(option));
}

void DebugOptionContainer::AddToggle(std::string name, std::string category, std::optional<int> priority,
                                     std::function<bool()> get, std::function<void(bool)> set) {
    DebugOption option = Make(std::move(name), DebugOption::Kind::Toggle, std::move(category), priority);
    option.GetToggle = std::move(get);
    option.SetToggle = std::move(set);
    Add(std::move(option));
}

void DebugOptionContainer::AddButton(std::string name, std::string category, std::optional<int> priority,
                                     std::function<void()> press) {
    DebugOption option = Make(std::move(name), DebugOption::Kind::Button, std::move(category), priority);
    option.Press = std::move(press);
    Add(std::move(option));
}

const DebugOption* DebugOptionContainer::Find(std::string_view name) const {
    for (const DebugOption& option : _options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

std::vector<DebugOptionCategory> DebugOptionContainer::Layout() const {
    // The map gives the categories in name order, and a category exists only if some option names
    // it.
    std::map<std::string, std::vector<const DebugOption*>> byCategory;
    for (const DebugOption& option : _options)
        byCategory[option.Category].push_back(&option);
    std::vector<DebugOptionCategory> layout;
    for (auto& [name, options] : byCategory) {
        // Priorities A none, B 5, C 1 and D 1 sort as C, D, B, A. After the first test both
        // options have a priority or neither has, so reading b's value needs no check of its own.
        // Names are unique in a container, so no two options tie.
        std::sort(options.begin(), options.end(), [](const DebugOption* a, const DebugOption* b) {
            if (a->Priority.has_value() != b->Priority.has_value())
                return a->Priority.has_value();
            if (a->Priority && *a->Priority != *b->Priority)
                return *a->Priority < *b->Priority;
            return a->Name < b->Name;
        });
        layout.push_back({name, std::move(options)});
    }
    return layout;
}

void DebugOptionRegistry::Add(std::shared_ptr<DebugOptionContainer> container) {
    // Containers are compared by pointer, so two separate ones with the same name are both kept.
    if (!container || std::find(_containers.begin(), _containers.end(), container) != _containers.end())
        return;
    _containers.push_back(std::move(container));
}

void DebugOptionRegistry::Remove(const DebugOptionContainer& container) {
    // Matches by address and releases the registry's share; if that was the last one, the
    // container is destroyed and the caller's reference with it.
    std::erase_if(_containers, [&](const auto& held) { return held.get() == &container; });
}

const DebugOption* DebugOptionRegistry::Find(std::string_view name) const {
    // Names are unique only within a container; when two containers share one, the container added
    // first wins.
    for (const auto& container : _containers)
        if (const DebugOption* option = container->Find(name))
            return option;
    return nullptr;
}

} // namespace Engine
