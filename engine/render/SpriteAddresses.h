#pragma once

#include <string>
#include <unordered_set>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

class ContentDatabase;

/// Finds sprites by address, as an addressable-asset loader does: an address is a sprite's name
/// in the content's atlases ("Circle" and "Rounded" are always there). Main thread.
class ISpriteAddresses {
public:
    virtual ~ISpriteAddresses() = default;
    /// The sprite's name, on the next update step; KeyNotFoundException "No sprite at address 'X'"
    /// for a name no atlas has, OperationCanceledException when `ct` is cancelled first.
    virtual Task<std::string> LoadSpriteAsync(std::string address, CancellationToken ct) = 0;
};

/// The addresses of the content's sprite atlases, read once on the first load.
class SpriteAddresses final : public ISpriteAddresses {
public:
    /// The content outlives this object.
    explicit SpriteAddresses(ContentDatabase& content) : _content(content) {}
    Task<std::string> LoadSpriteAsync(std::string address, CancellationToken ct) override;

private:
    void ReadNames();

    ContentDatabase& _content;
    bool _read = false;
    std::unordered_set<std::string> _names;
};

} // namespace Engine
