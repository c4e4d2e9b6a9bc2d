/*
 * The out-of-line parts of the snapshot: Grow enlarges the packed byte buffer when an append finds
 * too little room, and Json flattens a JSON tree into the builder's tokens.
 */
#include "game/persistence/SaveSnapshot.h"

#include <nlohmann/json.hpp>

namespace Tarnvale::Persistence {

// With 4000 bytes used of 4096 and 200 more needed, the new capacity is 8192. Only the first _size
// bytes are carried over, so _size must be current, and pointers into the old buffer end here.
void SaveSnapshot::Grow(std::size_t n) {
    // Doubling: a level's snapshot reaches its size in a few steps and then keeps it.
    const std::size_t capacity = std::max({_size + n, _capacity * 2, std::size_t{4096}});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (_size)
        std::memcpy(data.get(), _data.get(), _size);
    _data = std::move(data);
    _capacity = capacity;
}

// Recurses once per nesting level, emitting each container's items between its begin and end
// tokens.
void SaveSnapshotBuilder::Json(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: Null(); break;
    case nlohmann::json::value_t::boolean: Bool(value.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: Int(value.get<std::int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: UInt(value.get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: Double(value.get<double>()); break;
    case nlohmann::json::value_t::string: String(value.get_ref<const std::string&>()); break;
    case nlohmann::json::value_t::binary: Null(); break;
    case nlohmann::json::value_t::array:
        BeginArray();
        for (const auto& item : value)
            Json(item);
        EndArray();
        break;
    case nlohmann::json::value_t::object:
        BeginMap();
        for (auto it = value.begin(); it != value.end(); ++it) {
            MapKey(it.key());
            Json(it.value());
        }
        EndMap();
        break;
    }
}

} // namespace Tarnvale::Persistence
