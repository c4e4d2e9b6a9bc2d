/*
 * Lends pooled skins to survivors and takes them back. Take pops a skin by id, hangs it under the
 * parent and connects its animator provider to the survivor's animations; Return undoes this and
 * needs the same pool and key. The caller holds the skin pointer in between, and Return clears it
 * through the reference, so a repeated Return pushes nothing.
 */
#include "game/combat/survivors/SurvivorSkinView.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/survivors/SurvivorAnimations.h"
#include "game/combat/survivors/SurvivorSkinsPool.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SurvivorSkinView>& SurvivorSkinView::Fields() {
    static const Engine::FieldList<SurvivorSkinView> fields =
        Engine::FieldList<SurvivorSkinView>("SurvivorSkinView").Field("_animatorProvider", &SurvivorSkinView::_animatorProvider);
    return fields;
}

Engine::GameObject* SurvivorSkins::Take(SurvivorSkinsPool& pool, const World::WorldObjectId& key, Engine::Transform* parent,
                                        SurvivorAnimations* animations) {
    Engine::GameObject* skin = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(pool, key, true);
    Engine::Transform* transform = skin->GetTransform();
    transform->SetParent(parent, false);
    transform->SetLocalPosition(glm::vec3(0.0f));
    // The identity rotation, with w first. The scale is not touched here; Return is what sets it
    // back to one.
    transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto* view = skin->GetComponentInChildren<SurvivorSkinView>(true);
    if (!view) {
        // Back to the pool rather than left standing half-dressed.
        Pools::KeyedSceneObjectPoolsStorageExtension::Push(pool, key, skin);
        throw Engine::InvalidOperationException("SkinView is not found");
    }
    if (animations)
        animations->SetAnimatorProvider(view->AnimatorProvider());
    return skin;
}

void SurvivorSkins::Return(SurvivorSkinsPool* pool, const World::WorldObjectId* key, Engine::GameObject*& skin,
                           SurvivorAnimations* animations) {
    if (skin) {
        if (pool && key)
            Pools::KeyedSceneObjectPoolsStorageExtension::Push(*pool, *key, skin);
        skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        skin = nullptr;
    }
    // Done even when no skin was held, so the animations do not go on using the provider of a skin
    // that was given back.
    if (animations)
        animations->SetAnimatorProvider(nullptr);
}

} // namespace Tarnvale::Gameplay::Combat
