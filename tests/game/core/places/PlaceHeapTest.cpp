/*
 * Checks how a heap lends its places to occupiers: which place each way of occupying picks, when
 * it refuses, and what releasing resets. The fixture builds a root object with one child per place
 * and activates it once the heap is attached. Place order follows child order and settles ties,
 * lists and which place is freed first. Time and destruction move only when a test steps the loop
 * or ticks the manager.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/core/places/PlaceHeap.h"
#include "game/core/utils/random/EngineRandom.h"
#include "tests/support/LoopStepper.h"

using Engine::GameObject;
using Engine::Transform;
using Heap = Tarnvale::Utils::PlaceHeap<GameObject>;

namespace {

/// A heap with places at the given positions, in that order, and occupiers to hand places to.
struct PlaceHeapFixture : testing::Test {
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Heap* heap = nullptr;
    // Index i here is the same place as index i of the heap's GetPlaces(), and the tests use the
    // two side by side.
    std::vector<Transform*> places;

    void MakeHeap(const std::vector<glm::vec3>& positions) {
        GameObject* root = scene->CreateGameObject("Heap");
        // The root stays inactive until the children and the heap component exist, so the heap
        // wakes with its places already present.
        root->SetActive(false);
        for (size_t i = 0; i < positions.size(); ++i) {
            GameObject* place = root->CreateChild("Place" + std::to_string(i));
            place->GetTransform()->SetLocalPosition(positions[i]);
            place->AddComponent<Heap::Item>();
            places.push_back(place->GetTransform());
        }
        heap = root->AddComponent<Heap>();
        root->SetActive(true);
    }
    GameObject* Occupier(const std::string& name) { return scene->CreateGameObject(name); }
};

} // namespace

TEST_F(PlaceHeapFixture, ClosestPlaceTakesTheFirstOfEquallyNearPlaces) {
    MakeHeap({{2, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    GameObject* worker = Occupier("Worker");
    // The squared distances are 4, 1 and 1, so places 1 and 2 tie and the earlier one wins. With
    // it taken, the next occupier gets place 2.
    EXPECT_EQ(heap->OccupyClosestPlace({0, 0, 0}, worker), places[1]);
    EXPECT_EQ(heap->GetPlaces()[1]->Occupier(), worker);
    EXPECT_EQ(heap->OccupyClosestPlace({0, 0, 0}, Occupier("Second")), places[2]);
}

TEST_F(PlaceHeapFixture, OccupyingRecordsTheGameTimeAndReleasingResetsIt) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}});
    // Moves the game time past 0; otherwise a recorded time could not be told from the reset
    // value.
    loop.Step(3);
    GameObject* worker = Occupier("Worker");
    heap->OccupyPlace(worker);
    const float time = static_cast<float>(loop->Time());
    EXPECT_GT(time, 0.0f);
    EXPECT_FLOAT_EQ(heap->GetPlaces()[0]->OccupationTime(), time);
    // Releasing by occupier finds the place that the worker holds, frees it and sets its time back
    // to 0.
    heap->FreePlace(worker);
    EXPECT_FALSE(heap->IsPlaceOccupied(places[0]));
    EXPECT_EQ(heap->GetPlaces()[0]->OccupationTime(), 0.0f);
}

TEST_F(PlaceHeapFixture, AFullHeapRefusesEveryOccupyAndFreesTheLastPlaceFirst) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}});
    GameObject* a = Occupier("A");
    GameObject* b = Occupier("B");
    heap->OccupyPlace(a);
    heap->OccupyPlace(b);
    GameObject* late = Occupier("Late");
    // A refusal is reported as null and must not push out a current occupier, not even when a
    // specific place is asked for.
    EXPECT_EQ(heap->OccupyPlace(late), nullptr);
    EXPECT_EQ(heap->OccupyRandomPlace(late), nullptr);
    EXPECT_EQ(heap->OccupyClosestPlace({0, 0, 0}, late), nullptr);
    EXPECT_EQ(heap->OccupySpecificPlace(late, places[0]), nullptr);
    EXPECT_EQ(heap->GetPlaces()[0]->Occupier(), a);
    // Places are freed from the end of the list: b in place 1, then a in place 0, then null
    // because nothing is occupied.
    EXPECT_EQ(heap->FreeLastPlace(), b);
    EXPECT_EQ(heap->FreeLastPlace(), a);
    EXPECT_EQ(heap->FreeLastPlace(), nullptr);
}

TEST_F(PlaceHeapFixture, ADestroyedOccupierLeavesItsPlaceFree) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}});
    GameObject* worker = Occupier("Worker");
    heap->OccupyPlace(worker);
    GameObject::Destroy(worker);
    // The worker is really gone only after this tick. No FreePlace call follows, so the heap
    // itself has to treat a place with a destroyed occupier as free.
    manager.TickEndOfFrame();
    EXPECT_EQ(heap->GetFreePlaceCount(), 2);
    EXPECT_FALSE(heap->HasOccupiedPlace());
    EXPECT_EQ(heap->GetPlaces()[0]->Occupier(), nullptr);
    EXPECT_EQ(heap->OccupyPlace(Occupier("Next")), places[0]);
}

TEST_F(PlaceHeapFixture, CountsAndListsFollowPlaceOrder) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    heap->OccupySpecificPlace(Occupier("Worker"), places[1]);
    EXPECT_TRUE(heap->HasFreePlace());
    EXPECT_EQ(heap->GetOccupiedPlaceCount(), 1);
    ASSERT_EQ(heap->GetFreePlaces().size(), 2u);
    // The free list is places 0 and 2, so its index 1 is place 2.
    EXPECT_EQ(heap->GetFreePlaces()[1]->Place(), places[2]);
    EXPECT_EQ(heap->GetOccupiedPlaces()[0]->Place(), places[1]);
    // Place 1 lies exactly at this point but is occupied. Places 0 and 2 are both one unit away,
    // so the earlier one is returned.
    EXPECT_EQ(heap->GetClosestFreePlace({1, 0, 0})->Place(), places[0]);
}

TEST_F(PlaceHeapFixture, ReleasingAForeignOrFreePlaceChangesNothing) {
    MakeHeap({{0, 0, 0}});
    GameObject* worker = Occupier("Worker");
    heap->OccupyPlace(worker);
    heap->FreePlace(Occupier("Stranger"));
    // A transform that is not one of the heap's places is ignored, just like an occupier that
    // holds none.
    heap->FreePlace(Occupier("NotAPlace")->GetTransform());
    // The cast selects the overload for places, since a bare nullptr would fit the occupier
    // overload equally well.
    heap->FreePlace(static_cast<const Transform*>(nullptr));
    EXPECT_TRUE(heap->IsPlaceOccupied(places[0]));
    EXPECT_FALSE(heap->IsPlaceOccupied(Occupier("Other")->GetTransform()));
    EXPECT_EQ(heap->OccupySpecificPlace(Occupier("X"), Occupier("Y")->GetTransform()), nullptr);
}

TEST_F(PlaceHeapFixture, FreeAllPlacesKeepsTheOccupationTimes) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}});
    loop.Step(2);
    heap->OccupyPlace(Occupier("A"));
    heap->FreeAllPlaces();
    EXPECT_FALSE(heap->HasOccupiedPlace());
    // Unlike FreePlace, freeing all places at once leaves the recorded times as they were.
    EXPECT_GT(heap->GetPlaces()[0]->OccupationTime(), 0.0f);
}

TEST_F(PlaceHeapFixture, RandomPlacesAreFreeOnesAndEveryFreePlaceCanBeDrawn) {
    MakeHeap({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    heap->OccupySpecificPlace(Occupier("Fixed"), places[2]);
    // A fixed seed makes the sequence of draws repeatable, so the test gives the same result on
    // each run.
    Tarnvale::Utils::Random::EngineRandom::SetSeed(7);
    std::set<Transform*> drawn;
    for (int i = 0; i < 200; ++i) {
        GameObject* worker = Occupier("Worker");
        Transform* place = heap->OccupyRandomPlace(worker);
        ASSERT_NE(place, nullptr);
        EXPECT_NE(place, places[2]);
        drawn.insert(place);
        // Releasing the worker restores the same three free places for the next round. Place 2
        // stays held throughout and must never be drawn.
        heap->FreePlace(worker);
    }
    EXPECT_EQ(drawn, (std::set<Transform*>{places[0], places[1], places[3]}));
}

TEST_F(PlaceHeapFixture, PlacesOnInactiveObjectsAreNotPartOfTheHeap) {
    // Assembled by hand because MakeHeap leaves its children active, and here one must be switched
    // off before the heap wakes.
    GameObject* root = scene->CreateGameObject("Heap");
    root->SetActive(false);
    root->CreateChild("Shown")->AddComponent<Heap::Item>();
    GameObject* hidden = root->CreateChild("Hidden");
    hidden->AddComponent<Heap::Item>();
    hidden->SetActive(false);
    heap = root->AddComponent<Heap>();
    // Activating the root does not switch on a child that was deactivated itself, so only "Shown"
    // counts as a place.
    root->SetActive(true);
    EXPECT_EQ(heap->GetPlaces().size(), 1u);
}
