#pragma once

#include <string>
#include <string_view>

#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Persistence {

/// Writes a snapshot as the compact JSON text of a save file: one array of object records.
/// Floats and doubles get their shortest round-trip text, with ".0" on integral values; texts
/// are escaped, and invalid UTF-8 is replaced so the file always reads back.
class SaveJsonWriter {
public:
    static void Write(const SaveSnapshot& snapshot, std::string& out);
    static std::string Write(const SaveSnapshot& snapshot) {
        std::string out;
        Write(snapshot, out);
        return out;
    }
    /// Appends `text` as a JSON string.
    static void AppendString(std::string& out, std::string_view text);
    /// Appends the shortest round-trip text of a number.
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);
};

} // namespace Tarnvale::Persistence
