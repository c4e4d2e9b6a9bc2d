/*
 * Fills a dialog, its lines and its optional closing remark from JSON records.
 */
#include "game/progression/dialogs/DialogContainer.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::DialogRequests {

void FromConfigJson(const nlohmann::json& record, DialogData& data) {
    Core::ConfigJson::Read(record, "Title", data.Title);
    Core::ConfigJson::Read(record, "UserId", data.UserId);
    Core::ConfigJson::Read(record, "Text", data.Text);
}

void FromConfigJson(const nlohmann::json& record, FinalWords& words) {
    Core::ConfigJson::Read(record, "Title", words.Title);
    Core::ConfigJson::Read(record, "Duration", words.Duration);
}

void FromConfigJson(const nlohmann::json& record, DialogContainer& container) {
    Core::ConfigJson::Read(record, "Title", container.Title);
    Core::ConfigJson::Read(record, "Rewards", container.Rewards);
    Core::ConfigJson::Read(record, "Primary", container.Primary);
    // Cleared first, so a container that is read again does not keep the old remark when the new
    // record has none or a null.
    container.FinalWords.reset();
    auto words = record.find("FinalWords");
    if (words != record.end() && !words->is_null()) {
        FinalWords read;
        try {
            Core::ConfigJson::ReadValue(*words, read);
        } catch (const std::exception& e) {
            // ReadValue gets the bare value without its key, so the member's name is added to the
            // error here. The container then stays without final words, as the remark was read
            // into a local.
            Core::ConfigJson::Detail::Rethrow(".FinalWords", e);
        }
        container.FinalWords = std::move(read);
    }
}

} // namespace Tarnvale::DialogRequests
