/*
 * Moves bought icons across the screen with a pooled flyer: pops it, places it, awaits its run,
 * and lets a local guard's destructor return it however the coroutine ends.
 */
#include "game/shop/screens/ShopItemFlight.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/presentation/tweens/ItemsFlyer.h"

namespace Tarnvale::Shop::Screens {

Engine::Task<> FlyShopItemsAsync(Pools::ISceneObjectPool* pool, Engine::Transform* parent, glm::vec3 from, std::string icon,
                                 int amount, glm::vec3 to, Engine::CancellationToken ct) {
    if (!pool)
        co_return;
    using Gameplay::Tweening::ItemsFlyer;
    Engine::GameObject* object = pool->Pop(true);
    auto* flyer = object ? object->GetComponent<ItemsFlyer>() : nullptr;
    if (!flyer) {
        // An object without a flyer was still popped, so it goes straight back.
        if (object)
            pool->Push(object);
        co_return;
    }
    // The flight may outlive the screen's scene: the flyer goes back only while it exists.
    struct GiveBack {
        Pools::ISceneObjectPool* pool;
        Engine::Handle<ItemsFlyer> flyer;
        ~GiveBack() {
            if (auto* alive = flyer.Get()) {
                alive->Clear();
                pool->Push(alive->GetGameObject());
            }
        }
    } giveBack{pool, flyer->GetHandleAs<ItemsFlyer>()};
    if (parent)
        object->GetTransform()->SetParent(parent, true);
    // Position and local scale are set after parenting, so a reused flyer starts at `from` with
    // scale 1 whatever its last flight or the new parent left on it.
    object->GetTransform()->SetPosition(from);
    object->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    flyer->Init();
    co_await flyer->RunAsync(std::move(icon), amount, to, ct);
}

} // namespace Tarnvale::Shop::Screens
