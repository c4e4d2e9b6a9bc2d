#pragma once

#include <cstdint>
#include <string>

namespace Engine {
class Transform;
}
namespace Tarnvale::Core {
class ScriptableId;
}

namespace Tarnvale::Gameplay::Combat {

/// The level's off-screen indicators as enemies use them: the HUD's indicator service stands
/// behind it (an adapter in start-up binds it). Main thread only.
class IEnemyIndicators {
public:
    using Handle = std::uint64_t;
    static constexpr Handle None = 0;

    virtual ~IEnemyIndicators() = default;
    /// An indicator of kind `id` following `target` (limited to the expedition's enemy distance
    /// inside an expedition); None when none can be shown.
    virtual Handle AddEnemy(const Core::ScriptableId& id, Engine::Transform* target) = 0;
    virtual void SetIcon(Handle indicator, const std::string& sprite) = 0;
    /// Takes the indicator away; the handle is not used again.
    virtual void Remove(Handle indicator) = 0;
};

} // namespace Tarnvale::Gameplay::Combat
