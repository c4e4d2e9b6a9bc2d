/*
 * Answers sprite addresses from a set of names gathered on the first load that gets past its wait.
 * Atlases added to the content after that are not seen.
 */
#include "engine/render/SpriteAddresses.h"

#include <memory>

#include "engine/async/Awaiters.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/render/SpriteAtlas.h"

namespace Engine {

void SpriteAddresses::ReadNames() {
    _read = true;
    _names = {"Circle", "Rounded"};
    for (const std::string& guid : _content.AssetGuidsOfType("SpriteAtlas"))
        if (auto atlas = _content.FindAsset<SpriteAtlas>(guid))
            for (const SpriteDefinition& sprite : atlas->Sprites())
                _names.insert(sprite.name);
}

Task<std::string> SpriteAddresses::LoadSpriteAsync(std::string address, CancellationToken ct) {
    // Waiting first means even a known name completes on a later step, and a cancelled load never
    // reads the atlases.
    co_await Yield(PlayerLoopTiming::Update, ct);
    if (!_read)
        ReadNames();
    if (!_names.contains(address))
        throw KeyNotFoundException("No sprite at address '" + address + "'");
    co_return address;
}

} // namespace Engine
