/*
 * Fills numbered items such as {0} or {1:F2} in a format string and keeps a process-wide table of
 * named formatters. FormatArgs walks the string once, copies plain text and gives each item to the
 * formatter passed in, otherwise to a registered one whose name equals the item's format,
 * otherwise to FormatStandard. Fail reports malformed strings and missing arguments with the
 * string and position. A mutex guards the table during lookups and changes, but is not held while
 * a formatter runs.
 */
#include "engine/text/TextFormat.h"

#include <map>
#include <mutex>

#include "engine/core/Exceptions.h"
#include "engine/text/NumberText.h"

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<const ICustomFormatter>, std::less<>> formatters;
};

Registry& GetRegistry() {
    // Built on first use, so formatters can be registered even from static initialisers elsewhere.
    static Registry registry;
    return registry;
}

// Returns a shared owner, so a formatter in use survives being unregistered by another thread.
std::shared_ptr<const ICustomFormatter> FindRegistered(std::string_view name) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.formatters.find(name);
    return it == registry.formatters.end() ? nullptr : it->second;
}

[[noreturn]] void Fail(std::string_view format, size_t position, std::string_view problem) {
    throw FormatException("Format string \"" + std::string(format) + "\" at position " + std::to_string(position) +
                          ": " + std::string(problem));
}

struct Item {
    size_t index;
    std::string_view format;
};

// `body` is the text between '{' and its '}', starting at `position` in `format`.
Item ParseItem(std::string_view format, std::string_view body, size_t position) {
    size_t i = 0;
    size_t index = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
        // At most six digits, leading zeros included, which keeps the index below 1,000,000 and
        // free of overflow.
        if (i >= 6)
            Fail(format, position, "the argument index is too large");
        index = index * 10 + static_cast<size_t>(body[i] - '0');
        ++i;
    }
    if (i == 0)
        Fail(format, position, "expected an argument index after '{'");
    // Spaces may follow the index but not precede it: "{0 :F2}" is accepted, "{ 0}" is not.
    while (i < body.size() && body[i] == ' ')
        ++i;
    if (i == body.size())
        return {index, {}};
    if (body[i] == ',')
        Fail(format, position + i, "alignment is not supported");
    if (body[i] != ':')
        Fail(format, position + i, "expected ':' or '}' after the argument index");
    // Taken as written, so in "{0: F2}" the format starts with a space.
    std::string_view itemFormat = body.substr(i + 1);
    if (itemFormat.find('{') != std::string_view::npos)
        Fail(format, position + i + 1 + itemFormat.find('{'), "'{' inside a format item");
    return {index, itemFormat};
}

} // namespace

std::string TextFormat::FormatArgs(std::string_view format, std::span<const FormatArg> args,
                             const ICustomFormatter* formatter) {
    std::string out;
    out.reserve(format.size() + 8);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Computed for every character, but only braces act on it.
        const bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '}') {
            if (!doubled)
                Fail(format, i, "'}' without an opening '{' (write \"}}\" for a brace)");
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (doubled) {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The first '}' ends the item, so an item's format cannot contain one: in "{0:}}" the
        // second brace is left over and fails as unopened.
        const size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos)
            Fail(format, i, "'{' without a closing '}' (write \"{{\" for a brace)");
        const Item item = ParseItem(format, format.substr(i + 1, close - i - 1), i + 1);
        // Only a missing argument is an error; surplus arguments are ignored.
        if (item.index >= args.size())
            Fail(format, i, "argument " + std::to_string(item.index) + " is missing (" + std::to_string(args.size()) +
                                " given)");
        const FormatArg& arg = args[item.index];
        // A formatter passed in replaces the registered table and the standard formats for the
        // whole string. Its exceptions, like those of registered formatters, go to the caller
        // unchanged.
        if (formatter != nullptr) {
            out += formatter->Format(item.format, arg);
        } else if (auto registered = item.format.empty() ? nullptr : FindRegistered(item.format)) {
            out += registered->Format(item.format, arg);
        } else {
            try {
                out += FormatStandard(arg, item.format);
            } catch (const FormatException& error) {
                // The number formatter's message knows only the item's format, so the whole string
                // and the item's position are added here.
                Fail(format, i, error.what());
            }
        }
        i = close + 1;
    }
    return out;
}

// Null and string arguments ignore the format: "abc" with "F2" stays "abc".
std::string TextFormat::FormatStandard(const FormatArg& arg, std::string_view format) {
    const FormatArg::Value& value = arg.GetValue();
    switch (arg.GetKind()) {
    case FormatArg::Kind::Null: return {};
    case FormatArg::Kind::Int: return NumberText::Format(std::get<int>(value), format);
    case FormatArg::Kind::Long: return NumberText::Format(std::get<std::int64_t>(value), format);
    case FormatArg::Kind::Float: return NumberText::Format(std::get<float>(value), format);
    case FormatArg::Kind::Double: return NumberText::Format(std::get<double>(value), format);
    case FormatArg::Kind::String: return std::get<std::string>(value);
    }
    return {};
}

void TextFormat::RegisterFormatter(std::string_view name, std::shared_ptr<const ICustomFormatter> formatter) {
    if (name.empty() || formatter == nullptr)
        throw ArgumentException("A formatter needs a name and an instance");
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Replaces an earlier formatter of the same name. Names match exactly, case included, and win
    // over standard formats, so registering "F2" takes over every {n:F2} item formatted without a
    // formatter of its own.
    registry.formatters.insert_or_assign(std::string(name), std::move(formatter));
}

void TextFormat::UnregisterFormatter(std::string_view name) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // An unknown name is ignored. The erase may destroy the formatter under the lock, so its
    // destructor must not call back into this table.
    if (auto it = registry.formatters.find(name); it != registry.formatters.end())
        registry.formatters.erase(it);
}

} // namespace Engine
