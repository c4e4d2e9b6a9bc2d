/*
 * Measures how fast a template of 50 objects can be copied, activated, updated once and destroyed.
 * BuildTemplate makes the inactive tree once; each iteration then makes 1,000 copies under one
 * parent, ticks the manager, destroys the copies and ends the frame. Setup stays outside the timed
 * loop, while teardown is part of it.
 */
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr int TemplateObjects = 50;
// Only reported as a counter, so it has to be kept equal to the number of components AddComponents
// adds.
constexpr int ComponentsPerObject = 5;
constexpr int Copies = 1000;

struct Health : Component {
    float _value = 100.0f;
    float _max = 100.0f;
};
struct Motion : Component {
    // Asks for updates although it handles none, so the tick has registered components to go
    // through.
    Motion() { RequestUpdates(UpdateKind::Update); }
    float _speed = 3.0f;
};
struct View : Component {
    int _state = 0;
};
struct Link : Component {
    GameObject* _target = nullptr;
    // Swaps the template's target for its counterpart in the copy; otherwise each copy would still
    // point into the template.
    void OnCopied(const CopyMap& map) override { _target = map.MapAs(_target); }
};
struct Marker : Component {};

void AddComponents(GameObject* o, GameObject* linkTarget) {
    o->AddComponent<Health>();
    o->AddComponent<Motion>();
    o->AddComponent<View>();
    o->AddComponent<Link>()->_target = linkTarget;
    o->AddComponent<Marker>();
}

// Root, 7 children, 6 grandchildren each: 50 objects, each with 5 components beside its transform.
GameObject* BuildTemplate(SceneManager& manager) {
    GameObject* root = manager.TemplateStore().CreateGameObject("Enemy");
    // Copies are made from an inactive tree, which is why the benchmark activates each one itself.
    root->SetActive(false);
    AddComponents(root, root);
    int count = 1;
    for (int i = 0; i < 7; ++i) {
        GameObject* child = root->CreateChild("Part");
        AddComponents(child, root);
        ++count;
        // Each child adds itself and 6 pieces, so the count runs 1, 8, 15 and reaches 50 after the
        // seventh.
        for (int j = 0; j < 6 && count < TemplateObjects; ++j, ++count)
            AddComponents(child->CreateChild("Piece"), child);
    }
    return root;
}

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    SceneManager manager;
    Scene* scene = manager.CreateScene("Bench");
    GameObject* parent = scene->CreateGameObject("Pool");
    GameObject* templ = BuildTemplate(manager);
    std::vector<GameObject*> copies;
    // Reserved up front, and clear() keeps the capacity, so the vector does not grow inside the
    // timed loop.
    copies.reserve(Copies);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < Copies; ++i) {
            GameObject* copy = GameObject::Instantiate(*templ, parent->GetTransform());
            copy->SetActive(true);
            copies.push_back(copy);
        }
        manager.TickUpdate();
        for (GameObject* copy : copies)
            GameObject::Destroy(copy);
        // Kept inside the loop so that destruction work left for the end of the frame is counted
        // too.
        manager.TickEndOfFrame();
        copies.clear();
    }
    const double elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // One iteration handles 1,000 x 50 = 50,000 objects; if it takes 50 ms, objects_per_ms is
    // 1,000.
    const double objects = static_cast<double>(state.iterations()) * Copies * TemplateObjects;
    // Instantiated objects per millisecond of wall time, instantiation and destruction included.
    state.counters["objects_per_ms"] = elapsedMs > 0 ? objects / elapsedMs : 0.0;
    state.counters["time_per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["components_per_object"] = ComponentsPerObject;
}

} // namespace

BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
