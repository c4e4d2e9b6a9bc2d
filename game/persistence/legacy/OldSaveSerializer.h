#pragma once

#include <string>
#include <string_view>

#include "game/persistence/PersistentObjectJsonConverter.h"

namespace Tarnvale::Persistence {

/// The JSON layout of the old single-file saves: one array of {"I": id text, "C": [component
/// records]}, with no save type, and the shield members always written.
class OldSaveSerializer {
public:
    /// `modules`: the component registries the converter was built with (the writer needs their
    /// member lists).
    OldSaveSerializer(std::shared_ptr<const PersistentObjectJsonConverter> converter,
                      PersistentObjectJsonConverter::Modules modules);

    /// The objects of an old file's text, with ids of type Default. A text that holds no list
    /// (empty or JSON null) gives none. Components of an unknown class, or whose members have the
    /// wrong shape, are dropped, and so is an object left without components. Throws
    /// FormatException naming `fileName` for text that is no JSON array, an element that is no
    /// object, an id that is no text, or a component record without "C".
    PersistentObjectJsonConverter::Objects Read(std::string_view text, const std::string& fileName) const;

    /// The old-layout text of `objects`, in order: an object is written when at least one of its
    /// components should be saved. Throws InvalidOperationException for an unregistered class.
    std::string Write(const PersistentObjectJsonConverter::Objects& objects) const;

private:
    const PersistentComponentRegistry::Entry& Require(const PersistentComponent& component) const;

    std::shared_ptr<const PersistentObjectJsonConverter> _converter;
    PersistentObjectJsonConverter::Modules _modules;
};

} // namespace Tarnvale::Persistence
