/*
 * Keeps the shared list of payload providers that the decorator walks for each event. Adding or
 * removing one during that walk, say from AddPayload, would invalidate its iterators.
 */
#include "game/services/analytics/CommonPayloadProvidersStorage.h"

#include <algorithm>

namespace Tarnvale::Services::Analytics {

void CommonPayloadProvidersStorage::AddPayloadProvider(std::shared_ptr<ICommonPayloadProvider> provider) {
    if (!provider)
        throw Engine::ArgumentNullException("provider");
    _payloadProviders.push_back(std::move(provider));
}

void CommonPayloadProvidersStorage::RemovePayloadProvider(const std::shared_ptr<ICommonPayloadProvider>& provider) {
    // Matches by pointer identity; a provider added twice needs two removals.
    auto it = std::find(_payloadProviders.begin(), _payloadProviders.end(), provider);
    if (it != _payloadProviders.end())
        _payloadProviders.erase(it);
}

} // namespace Tarnvale::Services::Analytics
