/*
 * Loads an authored id: the field list reads the save type from "P", and OnSetGuid parses the
 * asset's GUID text into the form that Id() combines with that type.
 */
#include "game/persistence/PersistenceIdAsset.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

namespace {

/// "P": one of the save types, by number.
struct PersistenceTypeCodec {
    static constexpr Engine::FieldKind Kind = Engine::FieldKind::Other;
    static void Read(PersistenceType& out, const Engine::Json& j, Engine::ReadContext& ctx) {
        int value = 0;
        Engine::Codec<int>::Read(value, j, ctx);
        // The check relies on save types being numbered from 0 without gaps: a list of three would
        // accept 0 to 2 and reject 3 and -1. It precedes the cast, which would take any number.
        if (value < 0 || value >= static_cast<int>(kAllPersistenceTypes.size()))
            ctx.Fail("expected a save type from 0 to " + std::to_string(kAllPersistenceTypes.size() - 1) + ", got " +
                     std::to_string(value));
        out = static_cast<PersistenceType>(value);
    }
    static void Write(const PersistenceType& v, Engine::Json& j) { j = static_cast<int>(v); }
};

} // namespace

const Engine::FieldList<PersistenceIdAsset>& PersistenceIdAsset::Fields() {
    static const Engine::FieldList<PersistenceIdAsset> fields =
        Engine::FieldList<PersistenceIdAsset>("PersistenceId").FieldWith<PersistenceTypeCodec>("P", &PersistenceIdAsset::_type);
    return fields;
}

void PersistenceIdAsset::OnSetGuid() {
    // Text that does not parse logs a warning instead of throwing, and _guid is left unassigned.
    if (auto parsed = Core::Guid::TryParse(Guid()))
        _guid = *parsed;
    else
        Engine::Log::Warning("PersistenceId asset '{}' has no GUID ('{}'); it names the all-zero id.", Name(), Guid());
}

} // namespace Tarnvale::Persistence
