/*
 * Checks the cancellation token that is tied to a game object's life and obtained through one of
 * its components. Components of the same object get equal tokens, and cancellation follows
 * destruction, not deactivation. The tests destroy the object, tick the end of the frame and then
 * read the token.
 */
#include <gtest/gtest.h>

#include "engine/scene/DestroyCancellationTrigger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

class Marker : public Component {};

struct DestroyTokenFixture : testing::Test {
    // Declared first because the members below are initialised from it in this order.
    SceneManager manager;
    Scene* scene = manager.CreateScene("Level");
    GameObject* object = scene->CreateGameObject("Crawler");
    Marker* marker = object->AddComponent<Marker>();
};

TEST_F(DestroyTokenFixture, IsCancelledWhenTheObjectIsDestroyedAndSharedByItsComponents) {
    const CancellationToken token = GetCancellationTokenOnDestroy(marker);
    const CancellationToken other = GetCancellationTokenOnDestroy(object->AddComponent<Marker>());
    EXPECT_EQ(token, other);
    EXPECT_TRUE(token.CanBeCanceled());
    object->SetActive(false);
    EXPECT_FALSE(token.IsCancellationRequested()) << "deactivation is not destruction";
    GameObject::Destroy(object);
    manager.TickEndOfFrame();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(DestroyTokenFixture, AnObjectThatNeverWokeCancelsWhenFreed) {
    GameObject* sleeping = scene->CreateGameObject("Sleeping");
    // Switched off before the component is added, so no Awake runs on it and cancellation cannot
    // depend on that hook.
    sleeping->SetActive(false);
    const CancellationToken token = GetCancellationTokenOnDestroy(sleeping->AddComponent<Marker>());
    GameObject::Destroy(sleeping);
    manager.TickEndOfFrame();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(DestroyTokenFixture, AGoneComponentGivesACancelledToken) {
    EXPECT_TRUE(GetCancellationTokenOnDestroy(nullptr).IsCancellationRequested());
    Component::Destroy(marker);
    // No frame has ended since Destroy, so the marker is still in memory; being marked as
    // destroyed is enough for a cancelled token.
    EXPECT_TRUE(GetCancellationTokenOnDestroy(marker).IsCancellationRequested());
}

} // namespace
