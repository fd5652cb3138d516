// Cost of one frame with 100 running tweens (moves, scales and turns of 100 objects, looping
// for ever), of one frame of a looping 20-track sequence (transform and activation tracks of
// five clips each, bound to 20 objects), and of making and finishing short tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "engine/Sequence/SequencePlayer.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace {

using namespace Engine;

// A fresh runtime for each benchmark, quiet.
Runtime::Options Quiet() {
    Runtime::Options options;
    options.echoLog = false;
    return options;
}

void BM_FrameWith100Tweens(benchmark::State& state) {
    Runtime runtime(Quiet());
    for (int i = 0; i < 100; ++i) {
        auto& t = GameObject::Create("tweened").GetTransform();
        // Over 100 objects the remainder gives 34 moves, 33 scales and 33 turns.
        switch (i % 3) {
            case 0:
                // The duration grows with i, from 1.0 to 1.99 seconds, so the moves do not all
                // turn back in the same frame.
                Tweens::LocalMove(t, {5, 0, 0}, 1.0 + i * 0.01).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 2.0f, 0.7).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                Tweens::LocalRotate(t, {0, 0, 360}, 2.0, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1);
                break;
        }
    }
    FrameLoop& loop = Runtime::Current().Loop();
    // One untimed step first, so that work done in the tweens' first frame stays out of the
    // measurement.
    loop.Step(1.0 / 60.0);
    for (auto _ : state) loop.Step(1.0 / 60.0);
    // Read after the timed frames, so it shows how many tweens were still running at the end.
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}
BENCHMARK(BM_FrameWith100Tweens);

void BM_FrameWith20TrackSequence(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto asset = std::make_shared<SequenceAsset>();
    std::vector<GameObject*> targets;
    for (int track = 0; track < 20; ++track) {
        // Even tracks move and scale their target and odd ones switch it on and off, ten of each.
        const bool transform = track % 2 == 0;
        // The track name is the key by which the player binds a target further down, so it must be
        // unique and spelled the same there.
        auto& t = asset->AddTrack(transform ? "Transform" : "Activation", "Track " + std::to_string(track));
        for (int clip = 0; clip < 5; ++clip) {
            // Activation clips pass this object on empty.
            Json::Value fields = Json::Value::object();
            if (transform) {
                fields["toPosition"] = Json::Value::array({clip, track, 0});
                fields["toScale"] = Json::Value::array({1.5, 1.5, 1.5});
                fields["ease"] = "InOutSine";
            }
            // Clip c starts at c * 0.4 and lasts 0.3 seconds, so the five run from 0 to 1.9 with
            // gaps of 0.1 between them.
            t.AddClip("Clip " + std::to_string(clip), clip * 0.4, 0.3, std::move(fields));
        }
        t.AddMarker("Beat", track * 0.1);
        // Pushed in track order, so targets[track] belongs to the track of that number.
        targets.push_back(&GameObject::Create("target " + std::to_string(track)));
    }
    auto& player = GameObject::Create("director").AddComponent<SequencePlayer>(asset);
    // Looping keeps the sequence playing however many frames the benchmark takes.
    player.SetWrapMode(SequenceWrapMode::Loop);
    for (int track = 0; track < 20; ++track)
        player.SetGenericBinding("Track " + std::to_string(track), targets[track]);
    // Started after every track has its target.
    player.Play();
    FrameLoop& loop = Runtime::Current().Loop();
    loop.Step(1.0 / 60.0);
    for (auto _ : state) loop.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith20TrackSequence);

void BM_MakeAndFinishTween(benchmark::State& state) {
    Runtime runtime(Quiet());
    float value = 0.0f;
    FrameLoop& loop = Runtime::Current().Loop();
    for (auto _ : state) {
        // The tween lasts 0.01 seconds and the step below about 0.0167, so one step carries it
        // past its end and tweens do not pile up.
        Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.01);
        loop.Step(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_MakeAndFinishTween);

}  // namespace
