/*
 * Turns the token stream of a snapshot into JSON text in a single pass, without building a
 * document in memory. Write appends to the caller's string and derives commas from the previous
 * token alone, so no stack of open arrays and maps is kept; the brackets balance only because the
 * tokens do. Strings and numbers go through the Append functions, which also work on their own.
 */
#include "game/persistence/SaveJsonWriter.h"

#include <charconv>
#include <cmath>

namespace Tarnvale::Persistence {

namespace {

// The kinds that complete a value. Begin tokens and keys are not among them, because what follows
// those must not be preceded by a comma.
bool EndsValue(SnapshotToken::Kind kind) {
    using K = SnapshotToken::Kind;
    switch (kind) {
    case K::ObjectEnd:
    case K::ComponentEnd:
    case K::Null:
    case K::Bool:
    case K::Int:
    case K::UInt:
    case K::Float:
    case K::Double:
    case K::String:
    case K::ArrayEnd:
    case K::MapEnd: return true;
    default: return false;
    }
}

// Shortest text, with ".0" when it reads as an integer, so a float stays a float when read back.
void FinishNumber(std::string& out, const char* begin, const char* end) {
    out.append(begin, end);
    // 3 comes in as "3" and leaves as "3.0"; "0.5" and "1e+20" already read as floating point and
    // stay as they are.
    for (const char* p = begin; p != end; ++p)
        if (*p == '.' || *p == 'e' || *p == 'E')
            return;
    out.append(".0");
}

// Non-finite numbers have no JSON form; they are written as the texts the old saves used.
bool AppendNonFinite(std::string& out, double value) {
    // False means nothing was appended and the caller still has to write the number.
    if (std::isnan(value))
        out.append("\"NaN\"");
    else if (std::isinf(value))
        out.append(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    else
        return false;
    return true;
}

// The length of the valid UTF-8 sequence at `p`, or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    // The lead byte gives the length, the smallest code point that needs that length, and the
    // first bits of the code. For C3 A9 the lead leaves 3, and the second byte makes it (3 << 6) |
    // 0x29 = 0xE9.
    const unsigned char c = p[0];
    size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (static_cast<size_t>(end - p) < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), codes past the Unicode
    // range and surrogate halves.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void SaveJsonWriter::AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Plain ASCII is copied a run at a time; only what needs escaping or checking stops it.
        const unsigned char* run = p;
        while (p < end && *p >= 0x20 && *p != '"' && *p != '\\' && *p < 0x80)
            ++p;
        if (p != run)
            out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (p == end)
            break;
        const unsigned char c = *p;
        switch (c) {
        case '"': out.append("\\\""); ++p; continue;
        case '\\': out.append("\\\\"); ++p; continue;
        case '\n': out.append("\\n"); ++p; continue;
        case '\r': out.append("\\r"); ++p; continue;
        case '\t': out.append("\\t"); ++p; continue;
        case '\b': out.append("\\b"); ++p; continue;
        case '\f': out.append("\\f"); ++p; continue;
        default: break;
        }
        if (c < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            ++p;
            continue;
        }
        const size_t length = Utf8SequenceLength(p, end);
        // Only one byte is skipped, so valid text right after a broken sequence survives: E2 82 41
        // gives two replacement characters and then "A".
        if (length == 0) {
            out.append("\xEF\xBF\xBD"); // U+FFFD for a byte that is no UTF-8
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    out.push_back('"');
}

void SaveJsonWriter::AppendFloat(std::string& out, float value) {
    if (AppendNonFinite(out, value))
        return;
    char buffer[32];
    // Converted as a float, not widened first: 0.1f gives "0.1", while the same value as a double
    // would give "0.10000000149011612".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    FinishNumber(out, buffer, result.ptr);
}

void SaveJsonWriter::AppendDouble(std::string& out, double value) {
    if (AppendNonFinite(out, value))
        return;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    FinishNumber(out, buffer, result.ptr);
}

void SaveJsonWriter::Write(const SaveSnapshot& snapshot, std::string& out) {
    using K = SnapshotToken::Kind;
    out.reserve(out.size() + snapshot.Size() * 2 + 2);
    out.push_back('[');
    // Room enough for any 64-bit integer, which takes at most 20 characters with its sign.
    char digits[24];
    auto appendInt = [&](auto value) {
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, result.ptr);
    };
    // Stands for the outer bracket just written, so the first object gets no comma.
    K previous = K::ArrayBegin;
    SnapshotToken t;
    for (SaveSnapshot::Reader reader(snapshot); reader.Next(t);) {
        // A comma goes between a finished value and whatever starts next. In [1,2] the 2 follows
        // an Int and gets one; a value after its key does not, and neither does a closing bracket.
        if (t.kind != K::ObjectEnd && t.kind != K::ComponentEnd && t.kind != K::ArrayEnd && t.kind != K::MapEnd &&
            EndsValue(previous))
            out.push_back(',');
        switch (t.kind) {
        case K::ObjectBegin:
            out.append("{\"I\":");
            AppendString(out, t.text);
            out.append(",\"P\":");
            appendInt(t.aux);
            // Leaves the component array and the object open; ObjectEnd closes both with "]}".
            out.append(",\"C\":[");
            break;
        case K::ObjectEnd: out.append("]}"); break;
        case K::ComponentBegin:
            out.append("{\"N\":");
            AppendString(out, *t.name);
            // Two braces stay open here, the member map and the component, hence the "}}" of
            // ComponentEnd.
            out.append(",\"C\":{");
            break;
        case K::ComponentEnd: out.append("}}"); break;
        case K::Key:
            AppendString(out, *t.name);
            out.push_back(':');
            break;
        case K::KeyText:
            AppendString(out, t.text);
            out.push_back(':');
            break;
        case K::Null: out.append("null"); break;
        case K::Bool: out.append(t.b ? "true" : "false"); break;
        case K::Int: appendInt(t.i); break;
        case K::UInt: appendInt(t.u); break;
        case K::Float: AppendFloat(out, t.f); break;
        case K::Double: AppendDouble(out, t.d); break;
        case K::String: AppendString(out, t.text); break;
        case K::ArrayBegin: out.push_back('['); break;
        case K::ArrayEnd: out.push_back(']'); break;
        case K::MapBegin: out.push_back('{'); break;
        case K::MapEnd: out.push_back('}'); break;
        }
        previous = t.kind;
    }
    out.push_back(']');
}

} // namespace Tarnvale::Persistence
