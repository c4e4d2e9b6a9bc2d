/*
 * Keeps a process-wide table from installer name to a type and a factory, so that installers can
 * be created from names held in data. Add fills the table, and Create looks a name up and runs its
 * factory, giving the caller sole ownership of the result. Nothing here locks the table.
 */
#include "engine/di/InstallerRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Exceptions.h"
#include "engine/di/TypeName.h"

namespace Engine {

namespace {

struct Entry {
    std::type_index type;
    std::function<std::unique_ptr<IInstaller>()> factory;
};

// Built on the first call, so a registration that runs during static initialisation still finds a
// constructed map. std::less<> lets find take a string_view without making a string.
std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

} // namespace

void InstallerRegistry::Add(std::string name, std::type_index type, Factory factory) {
    if (name.empty())
        throw ArgumentException("An installer needs a name.");
    auto& entries = Entries();
    if (auto found = entries.find(name); found != entries.end()) {
        // The first factory stays and the new one is dropped, so repeating a registration is
        // harmless.
        if (found->second.type == type)
            return;
        throw ArgumentException("Installer name '" + name + "' is already taken by '" +
                                TypeName(found->second.type) + "'.");
    }
    entries.emplace(std::move(name), Entry{type, std::move(factory)});
}

bool InstallerRegistry::Contains(std::string_view name) { return Entries().find(name) != Entries().end(); }

std::unique_ptr<IInstaller> InstallerRegistry::Create(std::string_view name) {
    auto found = Entries().find(name);
    if (found == Entries().end())
        throw KeyNotFoundException("Unknown installer '" + std::string(name) + "'.");
    return found->second.factory();
}

std::vector<std::string> InstallerRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Entries())
        names.push_back(name);
    return names;
}

void InstallerRegistry::Unregister(std::string_view name) {
    if (auto found = Entries().find(name); found != Entries().end())
        Entries().erase(found);
}

} // namespace Engine
