#include "game/persistence/ShieldContractResolver.h"

#include <string>

namespace Tarnvale::Persistence {

namespace {

using K = SnapshotToken::Kind;

// One past the last token of the value that starts at `index`.
std::size_t ValueEnd(const std::vector<SnapshotToken>& tokens, std::size_t index) {
    if (index >= tokens.size())
        return index;
    if (tokens[index].kind != K::ArrayBegin && tokens[index].kind != K::MapBegin)
        return index + 1;
    int depth = 0;
    for (std::size_t i = index; i < tokens.size(); ++i) {
        if (tokens[i].kind == K::ArrayBegin || tokens[i].kind == K::MapBegin)
            ++depth;
        else if ((tokens[i].kind == K::ArrayEnd || tokens[i].kind == K::MapEnd) && --depth == 0)
            return i + 1;
    }
    return tokens.size();
}

bool IsPositive(const SnapshotToken& t) {
    switch (t.kind) {
    case K::Int: return t.i > 0;
    case K::UInt: return t.u > 0;
    case K::Float: return t.f > 0;
    case K::Double: return t.d > 0;
    default: return false;
    }
}

bool IsShieldKey(const SnapshotToken& t) {
    return t.kind == K::Key && (*t.name == "ShieldPoints" || *t.name == "MaxShield");
}

} // namespace

void ShieldContractResolver::Apply(SaveSnapshot& snapshot, std::size_t from) {
    auto& tokens = snapshot.tokens;
    for (std::size_t i = from; i < tokens.size(); i = ValueEnd(tokens, i + 1))
        if (tokens[i].kind == K::Key && *tokens[i].name == "MaxShield" && i + 1 < tokens.size() &&
            IsPositive(tokens[i + 1]))
            return;
    std::size_t write = from;
    for (std::size_t i = from; i < tokens.size();) {
        const std::size_t end = ValueEnd(tokens, i + 1);
        if (!IsShieldKey(tokens[i]))
            for (std::size_t j = i; j < end; ++j)
                tokens[write++] = tokens[j];
        i = end;
    }
    tokens.resize(write);
}

} // namespace Tarnvale::Persistence
