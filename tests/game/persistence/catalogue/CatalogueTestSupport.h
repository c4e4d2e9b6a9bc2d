/*
 * Gives tests one shared registry and converter, with helpers that make objects with fixed GUIDs
 * and turn objects into file text. Registry and converter are each built once, on first use, and
 * Write captures a snapshot through that converter before making text of it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SaveJsonWriter.h"

// The game's own registry (base classes and catalogue) for the catalogue and old-format tests,
// which never see the doubles of TestComponents.h.
namespace Tarnvale::Persistence::CatalogueTesting {

inline std::shared_ptr<const PersistentComponentRegistry> GameRegistry() {
    static const auto registry = [] {
        auto r = std::make_shared<PersistentComponentRegistry>();
        RegisterPersistentComponents(*r);
        return std::shared_ptr<const PersistentComponentRegistry>(r);
    }();
    return registry;
}

inline const PersistentObjectJsonConverter& Converter() {
    // The initialiser calls GameRegistry, so the registry is filled before the converter exists,
    // whichever helper a test uses first.
    static const PersistentObjectJsonConverter converter(PersistentComponentRegistry::kGameNamespace, {GameRegistry()});
    return converter;
}

inline std::string Guid(int n) {
    // n is padded to twelve hex digits, so 10 ends in 00000000000a.
    return fmt::format("5b1d0c3e-8f2a-4e67-9c40-{:012x}", n);
}

inline std::shared_ptr<PersistentObject> MakeObject(int n, PersistenceType type = PersistenceType::WorldObject) {
    return std::make_shared<PersistentObject>(PersistenceId::CreateWithGuidString(Guid(n), type));
}

inline std::string Write(const PersistentObjectJsonConverter::Objects& objects) {
    SaveSnapshot snapshot;
    Converter().Capture(objects, snapshot);
    return SaveJsonWriter::Write(snapshot);
}

} // namespace Tarnvale::Persistence::CatalogueTesting
