#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One option of a debug container: an edited value (text, whole number, toggle) with its getter
/// and setter, or a button. The console shows it by its member name.
struct DebugOption {
    enum class Kind { Text, Int, Toggle, Button };

    std::string Name;
    Kind Type = Kind::Button;
    std::string Category;
    /// Options with a priority come first in their category, lowest first; none: ordered by name.
    std::optional<int> Priority;
    std::function<std::string()> GetText;
    std::function<void(const std::string&)> SetText;
    std::function<int()> GetInt;
    std::function<void(int)> SetInt;
    std::function<bool()> GetToggle;
    std::function<void(bool)> SetToggle;
    std::function<void()> Press;

    static const char* KindName(Kind kind);
};

/// One category of a container as the console draws it.
struct DebugOptionCategory {
    std::string Name;
    std::vector<const DebugOption*> Options;
};

/// A set of debug options a game hands the debug console. Options are added once, when the
/// container is made; their getters and setters must outlive the container. Main thread only.
class DebugOptionContainer {
public:
    explicit DebugOptionContainer(std::string name) : _name(std::move(name)) {}
    virtual ~DebugOptionContainer() = default;
    DebugOptionContainer(const DebugOptionContainer&) = delete;
    DebugOptionContainer& operator=(const DebugOptionContainer&) = delete;

    const std::string& Name() const { return _name; }
    /// Each adder throws InvalidOperationException for a name the container already holds.
    void AddText(std::string name, std::string category, std::optional<int> priority,
                 std::function<std::string()> get, std::function<void(const std::string&)> set);
    void AddInt(std::string name, std::string category, std::optional<int> priority, std::function<int()> get,
                std::function<void(int)> set);
    void AddToggle(std::string name, std::string category, std::optional<int> priority, std::function<bool()> get,
                   std::function<void(bool)> set);
    void AddButton(std::string name, std::string category, std::optional<int> priority, std::function<void()> press);

    /// In the order they were added.
    const std::vector<DebugOption>& Options() const { return _options; }
    /// The option with that member name, or null.
    const DebugOption* Find(std::string_view name) const;
    /// The categories by name; inside each, the options with a priority by priority (then name),
    /// then the rest by name. The pointers live as long as the container.
    std::vector<DebugOptionCategory> Layout() const;

private:
    void Add(DebugOption option);

    std::string _name;
    std::vector<DebugOption> _options;
};

/// The containers the debug console shows, in the order they were added. The application owns
/// one; a container stays until it is removed (or the registry goes). Main thread only.
class DebugOptionRegistry {
public:
    /// Adding an added container does nothing.
    void Add(std::shared_ptr<DebugOptionContainer> container);
    void Remove(const DebugOptionContainer& container);
    const std::vector<std::shared_ptr<DebugOptionContainer>>& Containers() const { return _containers; }
    /// The first option of that member name over every container, or null.
    const DebugOption* Find(std::string_view name) const;

private:
    std::vector<std::shared_ptr<DebugOptionContainer>> _containers;
};

} // namespace Engine
