#include "game/persistence/SaveSnapshot.h"

#include <nlohmann/json.hpp>

namespace Tarnvale::Persistence {

void SaveSnapshotBuilder::Json(const nlohmann::ordered_json& value) {
    using K = SnapshotToken::Kind;
    switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: Push(K::Null); break;
    case nlohmann::json::value_t::boolean: Push(K::Bool).b = value.get<bool>(); break;
    case nlohmann::json::value_t::number_integer: Push(K::Int).i = value.get<std::int64_t>(); break;
    case nlohmann::json::value_t::number_unsigned: Push(K::UInt).u = value.get<std::uint64_t>(); break;
    case nlohmann::json::value_t::number_float: Push(K::Double).d = value.get<double>(); break;
    case nlohmann::json::value_t::string:
        Push(K::String).text = StoreText(value.get_ref<const std::string&>());
        break;
    case nlohmann::json::value_t::binary: Push(K::Null); break;
    case nlohmann::json::value_t::array:
        Push(K::ArrayBegin);
        for (const auto& item : value)
            Json(item);
        Push(K::ArrayEnd);
        break;
    case nlohmann::json::value_t::object:
        Push(K::MapBegin);
        for (auto it = value.begin(); it != value.end(); ++it) {
            Push(K::KeyText).text = StoreText(it.key());
            Json(it.value());
        }
        Push(K::MapEnd);
        break;
    }
}

} // namespace Tarnvale::Persistence
