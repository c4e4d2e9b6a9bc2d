/*
 * Checks the stream that signals when a component's object goes inactive. Each test subscribes
 * through Watch, changes the object, its parent or the component, then reads back how many signals
 * came and whether the stream completed. What counts is the activity of the object through its
 * parents, and destroying it ends the stream after one last signal.
 */
#include <gtest/gtest.h>

#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObservableDisableTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

class DisableMarker : public Component {};

struct DisableStream {
    int signals = 0;
    bool completed = false;
    DisposablePtr subscription;

    // A watcher that dies before the object must not hear its later destruction.
    ~DisableStream() {
        // Null until Watch has run, so a stream that never watched has nothing to dispose.
        if (subscription)
            subscription->Dispose();
    }

    void Watch(const Component* component) {
        // Both callbacks write through this, so the struct must stay at one address while it is
        // subscribed.
        subscription = OnDisabledAsObservable(component).Subscribe([this](const Unit&) { ++signals; },
                                                                   [this] { completed = true; });
    }
};

// The stream is declared last and so destroyed first, which drops its subscription before the
// manager goes.
struct DisableStreamFixture : testing::Test {
    SceneManager manager;
    Scene* scene = manager.CreateScene("Level");
    GameObject* parent = scene->CreateGameObject("Parent");
    GameObject* object = parent->CreateChild("Crate");
    DisableMarker* marker = object->AddComponent<DisableMarker>();
    DisableStream stream;
};

TEST_F(DisableStreamFixture, SignalsEachDeactivationOfTheObjectOrAParent) {
    stream.Watch(marker);
    object->SetActive(false);
    object->SetActive(true);
    // The object's own flag stays on here; the parent alone makes it inactive, which brings the
    // count from 1 to 2.
    parent->SetActive(false);
    EXPECT_EQ(stream.signals, 2);
    EXPECT_FALSE(stream.completed);
    parent->SetActive(true);
    marker->SetEnabled(false);
    EXPECT_EQ(stream.signals, 2) << "the component's own flag is not the object's activity";
}

TEST_F(DisableStreamFixture, SignalsADestroyWhileActiveThenCompletes) {
    stream.Watch(marker);
    GameObject::Destroy(object);
    manager.TickEndOfFrame();
    EXPECT_EQ(stream.signals, 1);
    EXPECT_TRUE(stream.completed);
}

TEST_F(DisableStreamFixture, WatchersOfOneObjectShareOneTrigger) {
    DisableStream second;
    stream.Watch(marker);
    second.Watch(object->AddComponent<DisableMarker>());
    EXPECT_EQ(object->GetComponents<ObservableDisableTrigger>().size(), 1u);
    object->SetActive(false);
    EXPECT_EQ(stream.signals + second.signals, 2);
}

TEST_F(DisableStreamFixture, CompletesAtOnceWithoutASignalForAGoneComponent) {
    // No frame is ticked before Watch, so the marker must count as gone straight after Destroy.
    Component::Destroy(marker);
    stream.Watch(marker);
    EXPECT_TRUE(stream.completed);
    DisableStream none;
    none.Watch(nullptr);
    EXPECT_TRUE(none.completed);
    EXPECT_EQ(stream.signals + none.signals, 0);
}

} // namespace
