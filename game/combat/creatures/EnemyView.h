#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class NavMeshAgent;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class ScriptableIdAsset;
}
namespace Tarnvale::Gameplay::Interaction {
class CreatureAnimations;
}

namespace Tarnvale::Gameplay::Combat {

using Interaction::CreatureAnimations;

class EnemyFlow;
class EnemySkinView;
class EnemySkinsPool;

/// An enemy's looks: from its init to its clear it wears the skin of its spawn's skin id, popped
/// from the level's skin pool under its skin root, whose animator provider drives its animations;
/// with an indicator id it has an off-screen indicator meanwhile.
class EnemyView : public World::WorldObjectComponentBase {
public:
    EnemyView() = default;
    /// The authored fields; no skin, no indicator.
    EnemyView(const EnemyView& other);

    /// Turns the enemy flow to look at (x, its own height, z), the agent's own rotation off meanwhile.
    void LookAt(float x, float z);
    /// Adds (once) and sets the icon of the enemy's indicator, or removes it; nothing without an
    /// indicator id.
    void UpdateOffscreenIndicator(bool isEnabled);

    CreatureAnimations* Animations() const { return _animations; }
    EnemySkinView* SkinView() const { return _skinView; }
    Engine::GameObject* Skin() const { return _skin; }
    /// The indicator held now, or IEnemyIndicators::None.
    IEnemyIndicators::Handle OffscreenIndicator() const { return _offscreenIndicator; }
    const std::shared_ptr<Core::ScriptableIdAsset>& OffscreenIndicatorId() const { return _offscreenIndicatorId; }

    /// Authoring, for enemies built by code.
    void SetAnimations(CreatureAnimations* animations) { _animations = animations; }
    void SetSkinRoot(Engine::Transform* root) { _skinRoot = root; }
    void SetOffscreenIndicator(std::shared_ptr<Core::ScriptableIdAsset> id, std::string icon);

    static const Engine::FieldList<EnemyView>& Fields();

protected:
    /// Pops the skin of the flow's skin id. Fails with the pool's errors (no skin pool: "No pool
    /// with type ..."; an unknown id: "Can't find <id> binding") and, for a skin without an
    /// EnemySkinView, with an InvalidOperationException naming the enemy and the skin (the skin
    /// goes back to its pool).
    void OnInit() override;
    /// Removes the indicator, returns the skin (scale reset) and drops the animations' provider.
    void OnClear() override;

private:
    CreatureAnimations* _animations = nullptr;
    Engine::Transform* _skinRoot = nullptr;
    std::shared_ptr<Core::ScriptableIdAsset> _offscreenIndicatorId;
    std::string _offscreenIndicatorIcon;

    EnemyFlow* _flow = nullptr;
    EnemySkinsPool* _skinsPool = nullptr;
    Engine::GameObject* _skin = nullptr;
    EnemySkinView* _skinView = nullptr;
    std::shared_ptr<IEnemyIndicators> _offscreenIndicatorsService;
    IEnemyIndicators::Handle _offscreenIndicator = IEnemyIndicators::None;
    Engine::NavMeshAgent* _navMeshAgent = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
