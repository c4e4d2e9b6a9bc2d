/*
 * Turns the request records into JSON text and the reply text back into records, keeping nothing
 * between calls. Writers build an object member by member and pass it to Write, which wraps it in
 * "data". Readers go through Part, which parses the whole reply and picks out "result" or "error",
 * and then fill the record with the typed helpers. Those helpers carry the path of the value being
 * read, so a failure can name the exact member.
 */
#include "game/services/rewardcodes/RewardCodeJson.h"

#include <limits>

namespace Tarnvale::Services::RewardCodes {
namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it can end a function such as Whole without a return after it. A typical message
// is "Error reading 'result.items[2].code': expected a text."
[[noreturn]] void Bad(const std::string& path, const std::string& expected) {
    throw JsonSerializationException("Error reading '" + path + "': expected " + expected + ".");
}

// Join("", "code") gives "code" and Join("result", "code") gives "result.code", so a top-level
// path has no leading dot.
std::string Join(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }

/// The member, or null when it is absent.
const Json& Member(const Json& object, const char* name) {
    // Static, so the returned reference stays valid. Absent and null members look the same to
    // callers, which need only one is_null test. A found member is a reference into `object`,
    // which must outlive it.
    static const Json none;
    const auto found = object.find(name);
    return found == object.end() ? none : *found;
}

// Nothing is converted: the number 5 fails instead of becoming "5". An empty text is a value, not
// none.
std::optional<std::string> Text(const Json& object, const char* name, const std::string& path) {
    const Json& value = Member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        Bad(Join(path, name), "a text");
    return value.get<std::string>();
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, hence two
// branches. For a 32-bit Int, 2147483647 and -1 are read, while 2147483648 and 5.0 fail.
template <typename Int>
std::optional<Int> Whole(const Json& object, const char* name, const std::string& path) {
    const Json& value = Member(object, name);
    if (value.is_null())
        return std::nullopt;
    // Compared as unsigned 64-bit, so a huge value cannot wrap to a negative one and pass as
    // small.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
        return static_cast<Int>(value.get<std::uint64_t>());
    // is_number_integer is true for unsigned values too. Without the second test, one that was too
    // large above would be read as signed, where 18446744073709551615 becomes -1 and passes.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto whole = value.get<std::int64_t>();
        if (whole >= std::numeric_limits<Int>::min() && whole <= std::numeric_limits<Int>::max())
            return static_cast<Int>(whole);
    }
    Bad(Join(path, name), "a whole number in range");
}

/// A member that can not be null: absent gives the default, null fails.
template <typename Int>
Int RequiredWhole(const Json& object, const char* name, const std::string& path) {
    // Tested first because operator[] on a const object requires the key to exist.
    if (!object.contains(name))
        return 0;
    if (object[name].is_null())
        Bad(Join(path, name), "a whole number, not null");
    // The dereference is sound: Whole returns none only for an absent or null member, and both
    // were dealt with above.
    return *Whole<Int>(object, name, path);
}

std::optional<bool> Flag(const Json& object, const char* name, const std::string& path) {
    const Json& value = Member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_boolean())
        Bad(Join(path, name), "true or false");
    return value.get<bool>();
}

// Only the outer type is checked. The contents are copied as they are, so the result does not
// depend on the parsed reply.
JsonObject Dictionary(const Json& object, const char* name, const std::string& path) {
    const Json& value = Member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        Bad(Join(path, name), "an object");
    return value;
}

std::string RequiredText(const Json& object, const char* name, const std::string& path) {
    auto value = Text(object, name, path);
    if (!value)
        throw JsonSerializationException("Required property '" + std::string(name) + "' not found in JSON. Path '" +
                                         path + "'.");
    return *value;
}

// Absent or null gives none, but an object lacking its members still gives a time: {"_seconds": 5}
// reads as 5 seconds and 0 nanoseconds.
std::optional<FirestoreTimestamp> Timestamp(const Json& object, const char* name, const std::string& path) {
    const Json& value = Member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        Bad(Join(path, name), "an object");
    const std::string inner = Join(path, name);
    return FirestoreTimestamp{RequiredWhole<std::int64_t>(value, "_seconds", inner),
                              RequiredWhole<std::int32_t>(value, "_nanoseconds", inner)};
}

/// The top-level object of a reply; none for empty text or a bare null.
std::optional<Json> Parse(const std::string& text) {
    // The parser throws on empty input, so blank text is answered before it is called.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::nullopt;
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // The library's exception is translated so that callers have one type to catch for bad
        // text and badly typed members alike.
        throw JsonSerializationException(std::string("Malformed JSON: ") + error.what());
    }
    if (json.is_null())
        return std::nullopt;
    if (!json.is_object())
        Bad("", "an object");
    return json;
}

/// The object member `name` of the reply, or none when absent or null.
std::optional<Json> Part(const std::string& text, const char* name) {
    const auto reply = Parse(text);
    if (!reply)
        return std::nullopt;
    const Json& value = Member(*reply, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        Bad(name, "an object");
    // Returned as a copy, because `value` points into the local `reply`.
    return value;
}

// A default Json is null, so an absent value still writes its key, for example "notes":null.
Json Value(const std::optional<std::string>& value) { return value ? Json(*value) : Json(); }
template <typename T>
Json Value(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

// An empty text passes; only a missing value throws.
std::string Required(const std::optional<std::string>& value, const char* name) {
    if (!value)
        throw JsonSerializationException("Cannot write a null value for property '" + std::string(name) +
                                         "'. Property requires a value. Path 'data'.");
    return *value;
}

// The code "AB1" becomes {"data":{"code":"AB1"}}. The dump arguments ask for one line without
// indentation, leave non-ASCII text unescaped, and replace invalid UTF-8 with the replacement
// character where the default would throw.
std::string Write(Json payload) {
    return Json{{"data", std::move(payload)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only "code" must be present. One bad member throws, which fails the whole list being read.
RewardCodeRecord ReadRecord(const Json& item, const std::string& path) {
    if (!item.is_object())
        Bad(path, "an object");
    RewardCodeRecord record;
    record.Code = RequiredText(item, "code", path);
    record.RewardType = Text(item, "rewardType", path);
    record.Payload = Dictionary(item, "payload", path);
    record.GeneratedAt = Timestamp(item, "generatedAt", path);
    record.GeneratedBy = Text(item, "generatedBy", path);
    record.ExpiresAt = Timestamp(item, "expiresAt", path);
    record.Status = Text(item, "status", path);
    record.UsedAt = Timestamp(item, "usedAt", path);
    record.UsedBy = Text(item, "usedBy", path);
    record.Notes = Text(item, "notes", path);
    // Presence is tested here because Flag returns none for both absent and null. Absent keeps the
    // default false, while null fails.
    if (item.contains("isExpired")) {
        const auto expired = Flag(item, "isExpired", path);
        if (!expired)
            Bad(Join(path, "isExpired"), "true or false, not null");
        record.IsExpired = *expired;
    }
    return record;
}

RewardConsumablePayload ReadConsumable(const Json& item, const std::string& path) {
    if (!item.is_object())
        Bad(path, "an object");
    return {Text(item, "name", path), Whole<std::int32_t>(item, "amount", path)};
}

// Calls itself for a nested "reward", extending the path so that an error there reads like
// 'payload.reward.amount'.
RewardPayloadModel ReadReward(const Json& payload, const std::string& path) {
    if (!payload.is_object())
        Bad(path, "an object");
    RewardPayloadModel model;
    model.Name = Text(payload, "name", path);
    model.Amount = Whole<std::int32_t>(payload, "amount", path);
    const Json& nested = Member(payload, "reward");
    if (!nested.is_null())
        model.Reward = std::make_shared<RewardPayloadModel>(ReadReward(nested, Join(path, "reward")));
    const Json& list = Member(payload, "consumables");
    if (!list.is_null()) {
        if (!list.is_array())
            Bad(Join(path, "consumables"), "an array");
        // The order of the array is kept, and it matters: GetPrimaryConsumable takes the first
        // entry.
        for (std::size_t i = 0; i < list.size(); ++i)
            model.Consumables.push_back(ReadConsumable(list[i], Join(path, "consumables") + "[" + std::to_string(i) + "]"));
    }
    return model;
}

} // namespace

// The ordered JSON type keeps insertion order, so the order of these assignments is the order in
// the text. The null `data` becomes an object at the first one.
std::string RewardCodeJson::WriteRequest(const GenerateRewardCodePayload& payload) {
    Json data;
    data["rewardType"] = Required(payload.RewardType, "rewardType");
    data["payload"] = Value(payload.Payload);
    data["expiresAt"] = Value(payload.ExpiresAtIso);
    data["notes"] = Value(payload.Notes);
    return Write(std::move(data));
}

// No member is required here: an empty payload writes four nulls.
std::string RewardCodeJson::WriteRequest(const ListRewardCodesPayload& payload) {
    Json data;
    data["status"] = Value(payload.Status);
    data["limit"] = Value(payload.Limit);
    data["startAfter"] = Value(payload.StartAfterIso);
    data["includeExpired"] = Value(payload.IncludeExpired);
    return Write(std::move(data));
}

// Writes the code exactly as given; trimming and upper-casing are the caller's work.
std::string RewardCodeJson::WriteRequest(const RedeemRewardCodePayload& payload) {
    return Write(Json{{"code", Required(payload.Code, "code")}});
}

std::string RewardCodeJson::WriteRequest(const RemoveRewardCodePayload& payload) {
    return Write(Json{{"code", Required(payload.Code, "code")}});
}

// {"result":{}} gives a record with three empty members, not none, since no member is required.
std::optional<GenerateRewardCodeResult> RewardCodeJson::ReadGenerateResult(const std::string& text) {
    const auto result = Part(text, "result");
    if (!result)
        return std::nullopt;
    return GenerateRewardCodeResult{Text(*result, "code", "result"), Text(*result, "rewardType", "result"),
                                    Text(*result, "expiresAt", "result")};
}

std::optional<ListRewardCodesResult> RewardCodeJson::ReadListResult(const std::string& text) {
    const auto result = Part(text, "result");
    if (!result)
        return std::nullopt;
    ListRewardCodesResult list;
    const Json& items = Member(*result, "items");
    // A result without "items" gives an empty list, which differs from the none returned for a
    // missing result.
    if (!items.is_null()) {
        if (!items.is_array())
            Bad("result.items", "an array");
        for (std::size_t i = 0; i < items.size(); ++i)
            list.Items.push_back(ReadRecord(items[i], "result.items[" + std::to_string(i) + "]"));
    }
    list.NextPageCursor = Text(*result, "nextPageCursor", "result");
    return list;
}

// The payload stays raw JSON here; ReadRewardPayload can interpret it later.
std::optional<RedeemRewardCodeResult> RewardCodeJson::ReadRedeemResult(const std::string& text) {
    const auto result = Part(text, "result");
    if (!result)
        return std::nullopt;
    return RedeemRewardCodeResult{Text(*result, "rewardType", "result"), Dictionary(*result, "payload", "result")};
}

std::optional<RemoveRewardCodeResult> RewardCodeJson::ReadRemoveResult(const std::string& text) {
    const auto result = Part(text, "result");
    if (!result)
        return std::nullopt;
    return RemoveRewardCodeResult{Text(*result, "code", "result")};
}

// An absent status reads as 0, so 0 does not prove that the backend sent one.
std::optional<CallableError> RewardCodeJson::ReadError(const std::string& text) {
    const auto error = Part(text, "error");
    if (!error)
        return std::nullopt;
    return CallableError{RequiredWhole<std::int32_t>(*error, "status", "error"), Text(*error, "message", "error"),
                         Dictionary(*error, "details", "error")};
}

RewardPayloadModel RewardCodeJson::ReadRewardPayload(const nlohmann::ordered_json& payload) {
    return ReadReward(payload, "payload");
}

} // namespace Tarnvale::Services::RewardCodes
