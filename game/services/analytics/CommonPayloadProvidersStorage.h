#pragma once

#include <memory>
#include <vector>

#include "game/services/analytics/ICommonPayloadProvider.h"

namespace Tarnvale::Services::Analytics {

/// The payload providers of the run, in the order they were added. The run-wide scope adds the
/// main provider first; a level adds its own while it is loaded. Main thread.
class CommonPayloadProvidersStorage {
public:
    /// Appends `provider` (no duplicate check).
    void AddPayloadProvider(std::shared_ptr<ICommonPayloadProvider> provider);
    /// Removes the first occurrence of `provider`; nothing happens when it is absent.
    void RemovePayloadProvider(const std::shared_ptr<ICommonPayloadProvider>& provider);

    auto begin() const { return _payloadProviders.begin(); }
    auto end() const { return _payloadProviders.end(); }
    std::size_t Count() const { return _payloadProviders.size(); }

private:
    std::vector<std::shared_ptr<ICommonPayloadProvider>> _payloadProviders;
};

} // namespace Tarnvale::Services::Analytics
