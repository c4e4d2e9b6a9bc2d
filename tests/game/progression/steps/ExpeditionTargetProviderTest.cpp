/*
 * Checks which item the provider leads the player to: the nearest active one, the earlier in the
 * list on a tie, and none when no item is active. Each test places fake items in a small scene,
 * then asks either through the task of GetTarget, which must be complete at once, or through the
 * provider's direct Nearest call. The tests vary the item positions, the active flags and the
 * place of the player.
 */
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerFlow.h"
#include "game/progression/steps/ExpeditionTargetProvider.h"
#include "game/world/IExpeditionItem.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

class FakeItem final : public World::IExpeditionItem {
public:
    FakeItem(Engine::GameObject* object, bool active) : _object(object), active(active) {}
    Engine::Transform* Transform() const override { return _object->GetTransform(); }
    bool IsActive() const override { return active; }

private:
    Engine::GameObject* _object;

public:
    // Public and mutable, so a test can finish an item while a provider already exists.
    bool active;
};

class ExpeditionTargetProviderTest : public ::testing::Test {
protected:
    FakeItem& Item(float x, float z, bool active = true) {
        Engine::GameObject* object = _root->CreateChild("Item");
        object->GetTransform()->SetPosition(glm::vec3(x, 0, z));
        // Each item sits behind its own pointer, so the reference returned below stays valid when
        // a later call grows the vector.
        _items.push_back(std::make_unique<FakeItem>(object, active));
        _list.push_back(_items.back().get());
        return *_items.back();
    }
    Engine::Transform* Nearest() {
        ExpeditionTargetProvider provider(_player, _list);
        auto task = provider.GetTarget({});
        EXPECT_TRUE(task.IsCompleted()) << "answered at once";
        return task.GetResult();
    }

    // Declaration order matters: the scene, the root and the player below are each built from the
    // member before them.
    Engine::SceneManager _manager;
    Engine::Scene* _scene = _manager.CreateScene("Level");
    Engine::GameObject* _root = _scene->CreateGameObject("Root");
    Player::PlayerFlow* _player = _root->CreateChild("Player")->AddComponent<Player::PlayerFlow>();
    std::vector<std::unique_ptr<FakeItem>> _items;
    // Non-owning, in creation order, which is the order the tie test relies on.
    std::vector<World::IExpeditionItem*> _list;
};

TEST_F(ExpeditionTargetProviderTest, NoActiveItemPointsNowhere) {
    Item(1, 0, false);
    Item(2, 0, false);
    EXPECT_EQ(Nearest(), nullptr);
}

TEST_F(ExpeditionTargetProviderTest, AmongEqualDistancesTheEarlierItemWins) {
    FakeItem& first = Item(0, 3);
    Item(3, 0);
    EXPECT_EQ(Nearest(), first.Transform());
}

TEST_F(ExpeditionTargetProviderTest, EachCallMeasuresFromWhereThePlayerStandsNowAndSkipsDoneItems) {
    FakeItem& west = Item(-5, 0);
    FakeItem& east = Item(6, 0);
    FakeItem& up = Item(0, 0);
    up.Transform()->SetPosition(glm::vec3(0, 4, 0));
    ExpeditionTargetProvider provider(_player, _list);
    EXPECT_EQ(provider.Nearest(), up.Transform()) << "the height counts like the other axes";
    up.active = false;
    EXPECT_EQ(provider.Nearest(), west.Transform());
    // From x = 4 the east item is 2 away and the west one 9; from the origin they were 6 and 5, so
    // the answer flips.
    _player->GetTransform()->SetPosition(glm::vec3(4, 0, 0));
    EXPECT_EQ(provider.Nearest(), east.Transform());
    EXPECT_FALSE(provider.IsExpedition().first);
    EXPECT_THROW(provider.ShowExpedition(nullptr), Engine::NotImplementedException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
