/*
 * Keeps one process-wide table of 32 layer names and finds indexes and bit masks by scanning it.
 * The table has no lock, so SetName must not overlap look-ups on other threads.
 */
#include "engine/scene/Layers.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

void CheckRange(int layer) {
    if (layer < 0 || layer >= Layers::Count)
        throw ArgumentOutOfRangeException(fmt::format("Layer {} is outside 0..31", layer));
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    CheckRange(layer);
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    CheckRange(layer);
    Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            throw ArgumentException(fmt::format("No layer is named '{}'", name));
        // The unsigned 1 keeps layer 31 a valid shift (0x80000000); layers 0 and 3 give 0x9.
        mask |= 1u << layer;
    }
    return mask;
}

} // namespace Engine
