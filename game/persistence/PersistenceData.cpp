/*
 * Describes the save file layout as data: names for building paths and a list of per-type
 * auto-save flags. The members are bound by name in the field lists, or passed straight to the
 * constructor. Lookups scan the list as it stands, without sorting it or checking for duplicates.
 */
#include "game/persistence/PersistenceData.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

const Engine::FieldList<PersistenceDataInfo>& PersistenceDataInfo::Fields() {
    static const Engine::FieldList<PersistenceDataInfo> fields =
        Engine::FieldList<PersistenceDataInfo>("PersistenceDataInfo")
            .Field("PersistenceType", &PersistenceDataInfo::PersistenceType, Engine::FieldFlag::Public)
            .Field("IsAutoSave", &PersistenceDataInfo::IsAutoSave, Engine::FieldFlag::Public);
    return fields;
}

const Engine::FieldList<PersistenceData>& PersistenceData::Fields() {
    // The strings are the keys the members are stored under, so renaming one breaks content that
    // uses the old key.
    static const Engine::FieldList<PersistenceData> fields = Engine::FieldList<PersistenceData>("PersistenceData")
                                                                 .Field("_file", &PersistenceData::_file)
                                                                 .Field("_extension", &PersistenceData::_extension)
                                                                 .Field("_namespace", &PersistenceData::_namespace)
                                                                 .Field("_persistenceDataInfos",
                                                                        &PersistenceData::_persistenceDataInfos);
    return fields;
}

PersistenceData::PersistenceData(std::string file, std::string extension, std::string ns,
                                 std::vector<PersistenceDataInfo> infos)
    : _file(std::move(file)),
      _extension(std::move(extension)),
      _namespace(std::move(ns)),
      _persistenceDataInfos(std::move(infos)) {}

std::filesystem::path PersistenceData::GetFilePath(const std::filesystem::path& persistentDataPath) const {
    // The extension is not added here: "data" and "save" give "data/save". An absolute _file would
    // replace the base path altogether.
    return persistentDataPath / _file;
}

bool PersistenceData::IsAutoSave(Persistence::PersistenceType type) const {
    // The first match wins: with entries (Default, true) and (Default, false) the answer is true.
    for (const auto& info : _persistenceDataInfos)
        if (info.PersistenceType == type)
            return info.IsAutoSave;
    // A type without an entry throws instead of counting as false, so types with auto-save off
    // need an entry too.
    throw Engine::InvalidOperationException("Sequence contains no matching element");
}

} // namespace Tarnvale::Persistence
