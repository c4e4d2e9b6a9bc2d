/*
 * Drops the shield members from a captured health record, in place, when its shield maximum is not
 * positive. Apply first walks the tokens from the start position, noting where each member lies
 * and whether a positive maximum turns up, then closes the gaps and cuts the tail off the
 * snapshot. The decision waits for the end of the walk, so the order of the members does not
 * matter.
 */
#include "game/persistence/ShieldContractResolver.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tarnvale::Persistence {

namespace {

using K = SnapshotToken::Kind;

bool IsPositive(const SnapshotToken& t) {
    switch (t.kind) {
    case K::Int: return t.i > 0;
    case K::UInt: return t.u > 0;
    // A NaN compares false here and below, so a NaN maximum counts as not positive.
    case K::Float: return t.f > 0;
    case K::Double: return t.d > 0;
    default: return false;
    }
}

bool IsShieldKey(const SnapshotToken& t) {
    return t.kind == K::Key && (*t.name == "ShieldPoints" || *t.name == "MaxShield");
}

// One member: where its key starts and its value ends, and whether it is a shield member.
struct Member {
    std::size_t begin;
    std::size_t end;
    bool shield;
};

} // namespace

void ShieldContractResolver::Apply(SaveSnapshot& snapshot, std::size_t from) {
    // Members are a key and a value (nested values run to their matching end).
    std::vector<Member> members;
    bool keep = false;
    SnapshotToken t;
    SaveSnapshot::Reader reader(snapshot, from);
    for (std::size_t begin = from; reader.Next(t); begin = reader.Position(snapshot)) {
        const bool shield = IsShieldKey(t);
        const bool maxShield = t.kind == K::Key && *t.name == "MaxShield";
        int depth = 0;
        bool first = true;
        // A scalar ends at depth 0 after one token; a list such as [1, 2] goes to depth 1 and ends
        // when its closing token returns it to 0.
        while (reader.Next(t)) {
            if (first && maxShield && IsPositive(t))
                keep = true;
            first = false;
            if (t.kind == K::ArrayBegin || t.kind == K::MapBegin)
                ++depth;
            else if (t.kind == K::ArrayEnd || t.kind == K::MapEnd)
                --depth;
            if (depth <= 0)
                break;
        }
        members.push_back({begin, reader.Position(snapshot), shield});
    }
    if (keep)
        return;
    std::size_t write = from;
    for (const Member& m : members) {
        if (m.shield)
            continue;
        // The ranges can overlap, which memcpy does not allow: 40 bytes moved from 30 to 20 land
        // partly on their own source.
        if (write != m.begin)
            std::memmove(snapshot.At(write), snapshot.At(m.begin), m.end - m.begin);
        write += m.end - m.begin;
    }
    snapshot.Truncate(write);
}

} // namespace Tarnvale::Persistence
