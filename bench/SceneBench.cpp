// Cost of one frame of a populated scene (500 objects with a per-frame component, 200 of them
// with colliders, some of those with bodies or triggers), and of a raycast against 200 colliders.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace {

using namespace Engine;

// Builds a scene of spinning objects, some with colliders, and times either whole frames of it or
// single raycasts into it. BuildWorld fills the current runtime, so a Runtime must exist before
// the call, and it takes one step of its own before any timing. Positions and rays come from
// generators with fixed seeds, so runs of one build measure the same scene.
class Spinner : public Component {
protected:
    // Scaled by the frame's length: at the 0.02 second steps used below this is 1.8 per frame, so
    // every object's transform changes in each one.
    void Update() override { GetTransform().Rotate({0, 90.0f * Time::DeltaTime(), 0}); }
};

Vector3 RandomPoint(std::mt19937& rng, float extent) {
    std::uniform_real_distribution<float> d(-extent, extent);
    // Braces evaluate from left to right, so x, y and z are drawn in that order.
    return {d(rng), d(rng), d(rng)};
}

Runtime::Options Quiet() {
    Runtime::Options options;
    options.echoLog = false;
    return options;
}

void BuildWorld(int objects, int colliders) {
    std::mt19937 rng(1234);
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -60});
    cam.AddComponent<Camera>();
    for (int i = 0; i < objects; ++i) {
        auto& go = GameObject::Create("object");
        go.GetTransform().SetPosition(RandomPoint(rng, 20.0f));
        go.AddComponent<Spinner>();
        // Objects from this index on keep just the Spinner; with 500 and 200 that is the last 300.
        if (i >= colliders) continue;
        switch (i % 3) {
            case 0:
                go.AddComponent<BoxCollider>();
                break;
            case 1:
                go.AddComponent<SphereCollider>();
                break;
            default:
                go.AddComponent<CapsuleCollider>();
                break;
        }
        // Every tenth object gets a body, 20 of 200. Without gravity they do not fall away from
        // the others as frames pass.
        if (i % 10 == 0) go.AddComponent<Rigidbody>().SetUseGravity(false);
        // A remainder of 5 never meets the 0 above, so no trigger here has a body. The lookup by
        // base type finds whichever shape was just added.
        if (i % 10 == 5) go.GetComponent<Collider>()->SetIsTrigger(true);
    }
    Runtime::Current().Loop().Step(0.02);  // wake and start everything
}

void BM_SceneFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    BuildWorld(500, 200);
    for (auto _ : state) runtime.Loop().Step(0.02);  // one physics step per frame
    state.counters["contacts"] = static_cast<double>(runtime.Physics().ContactCount());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Runtime runtime(Quiet());
    BuildWorld(200, 200);
    std::mt19937 rng(99);
    std::vector<Ray> rays;
    // Drawn before the loop, so making random numbers is not timed. Origins lie in a cube of
    // half-width 25, a little larger than the objects' 20.
    for (int i = 0; i < 256; ++i) rays.emplace_back(RandomPoint(rng, 25.0f), RandomPoint(rng, 1.0f));
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The mask wraps the index because 256 is a power of two: 255 is followed by 0. Another
        // number of rays needs another mask.
        hits += Physics::Raycast(rays[next++ & 255], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // The share of casts that hit something, from 0 to 1.
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
