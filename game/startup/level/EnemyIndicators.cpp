/*
 * Hands out counted handles for off-screen indicators and translates them back on each call.
 * AddEnemy files the new indicator under a fresh handle; SetIcon and Remove look it up and leave
 * the service alone when nothing live is found.
 */
#include "game/startup/level/EnemyIndicators.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Startup {

EnemyIndicators::EnemyIndicators(std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> indicators)
    : _indicators(std::move(indicators)) {
    if (!_indicators)
        throw Engine::ArgumentNullException("indicators");
}

EnemyIndicators::Handle EnemyIndicators::AddEnemy(const Core::ScriptableId& id, Engine::Transform* target) {
    Gameplay::Indicators::OffscreenIndicator* indicator = nullptr;
    // Only a missing key becomes None; other exceptions pass through to the caller.
    try {
        indicator = _indicators->AddEnemy(id, target);
    } catch (const Engine::KeyNotFoundException& e) {
        Engine::Log::Error("[EnemyIndicators] No off-screen indicator of kind {}: {}", id.GetGuid().ToString(), e.what());
        return None;
    }
    if (!indicator)
        return None;
    // Counting up before use keeps the first handle apart from None. Numbers are not given back on
    // Remove, so a stale handle misses instead of reaching a later enemy's indicator.
    const Handle handle = ++_next;
    _held.emplace(handle, indicator->GetHandleAs<Gameplay::Indicators::OffscreenIndicator>());
    return handle;
}

void EnemyIndicators::SetIcon(Handle indicator, const std::string& sprite) {
    if (auto* found = Find(indicator))
        found->SetIcon(sprite);
}

void EnemyIndicators::Remove(Handle indicator) {
    auto it = _held.find(indicator);
    if (it == _held.end())
        return;
    Gameplay::Indicators::OffscreenIndicator* found = it->second.Get();
    // The entry goes even if the indicator is already destroyed. The pointer is read first because
    // erasing invalidates the iterator.
    _held.erase(it);
    if (found)
        _indicators->Remove(found);
}

Gameplay::Indicators::OffscreenIndicator* EnemyIndicators::Find(Handle indicator) const {
    auto it = _held.find(indicator);
    return it == _held.end() ? nullptr : it->second.Get();
}

} // namespace Tarnvale::Startup
