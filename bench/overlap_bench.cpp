// Hot-loop detail: the overlap command and its steps on scenes of 1,000 to 100,000
// rectangles, each beside the baselines it is judged against, repeated in one warm process.
// What a click costs a user is measured by cold_bench (fresh processes) and
// e2e_latency.py (the real window). Run with --benchmark_repetitions=5 and read the
// medians; bench/ratios.py turns the JSON output into the README's tables.

#include "baselines.h"
#include "heapcounter.h"
#include "layout.h"
#include "pictureview.h"
#include "reference.h"
#include "scene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;
constexpr std::int32_t PerClick = 50;
constexpr std::int32_t Sizes[] = {1000, 10000, 30000, 100000};
// Baseline A and CGAL keep one record per overlap: 43 million at 30,000 rectangles, and
// 477 million, 21 GB, at 100,000.
constexpr std::int32_t ListsFitUpTo = 30000;

// Only the scene being measured is kept.
Scene& sceneOf(std::int32_t n)
{
    static std::unique_ptr<Scene> scene;
    static std::int32_t built = -1;
    if (built != n) {
        scene.reset();
        scene = std::make_unique<Scene>();
        for (std::int32_t k = 0; k < n; k += PerClick)
            scene->CreateRechtecke(PerClick, Width, Height);
        scene->CalcOverlaps();
        scene->InitBitmap(Width, Height);
        built = n;
    }
    return *scene;
}

// Baseline A's lists for the same scene; its overlaps once some benchmark has computed
// them.
struct PlainScene {
    std::int32_t n = -1;
    plain::RechtPtrList rechts;
    plain::RechtPtrList overlaps;
    bool computed = false;
};

PlainScene& plainOf(std::int32_t n)
{
    static PlainScene cached;
    if (cached.n != n) {
        cached = PlainScene{};
        cached.rechts = plain::copyOf(sceneOf(n).RechtList());
        cached.n = n;
    }
    return cached;
}

PlainScene& plainWithOverlaps(std::int32_t n)
{
    PlainScene& plainScene = plainOf(n);
    if (!plainScene.computed) {
        plain::calcOverlaps(plainScene.rechts, plainScene.overlaps);
        plainScene.computed = true;
    }
    return plainScene;
}

PictureView& view()
{
    static PictureView area{Width, Height};
    return area;
}

bool sameBoxes(const PairOverlaps& ours, const plain::RechtPtrList& theirs)
{
    return std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                      [](const TBaseRecht& a, const auto& b) { return boxOf(a) == boxOf(*b); });
}

// For results that come in another order: the same rectangles as often each.
bool sameBoxesInAnyOrder(const PairOverlaps& ours, const std::vector<TBaseRecht>& theirs)
{
    auto sorted = [](const auto& list) {
        std::vector<Box> boxes = boxesOf(list);
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    };
    return sorted(ours) == sorted(theirs);
}

// Before a benchmark is timed at a size, it runs once untimed: its result is checked against
// the scene's own and its heap peak is counted. Neither the check nor the counting of
// allocations then falls into the timed runs.
struct FirstRun {
    bool same = true;
    std::int64_t peakHeap = 0;
};

template <class Run> const FirstRun& firstRun(const char* what, std::int32_t n, Run run)
{
    static std::map<std::pair<std::string, std::int32_t>, FirstRun> done;
    auto [it, inserted] = done.try_emplace({what, n});
    if (inserted)
        it->second = run();
    return it->second;
}

template <class Work> std::int64_t peakHeapOf(Work work)
{
    heap::startMeasuring();
    work();
    return heap::stopMeasuring();
}

void report(benchmark::State& state, std::size_t overlaps, std::int64_t peakHeap = 0)
{
    state.counters["overlaps"] = static_cast<double>(overlaps);
    if (peakHeap > 0 && overlaps > 0)
        state.counters["heap_B_per_overlap"] =
            static_cast<double>(peakHeap) / static_cast<double>(overlaps);
}

// --- CalcOverlaps and its baselines ---------------------------------------------------

void calcOverlapsScene(benchmark::State& state, std::int32_t n)
{
    Scene& scene = sceneOf(n);
    const FirstRun& first = firstRun("scene", n, [&] {
        scene.ClearOverlapList();
        return FirstRun{true, peakHeapOf([&] { scene.CalcOverlaps(); })};
    });
    for (auto _ : state) {
        state.PauseTiming();
        scene.ClearOverlapList();
        state.ResumeTiming();
        scene.CalcOverlaps();
    }
    report(state, scene.OverlapList().size(), first.peakHeap);
}

void calcOverlapsPlain(benchmark::State& state, std::int32_t n)
{
    PlainScene& plainScene = plainOf(n);
    const FirstRun& first = firstRun("plain overlaps", n, [&] {
        plain::clearList(plainScene.overlaps);
        const std::int64_t peak =
            peakHeapOf([&] { plain::calcOverlaps(plainScene.rechts, plainScene.overlaps); });
        plainScene.computed = true;
        return FirstRun{sameBoxes(sceneOf(n).OverlapList(), plainScene.overlaps), peak};
    });
    if (!first.same) {
        state.SkipWithError("the plain overlaps differ from CalcOverlaps");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        plain::clearList(plainScene.overlaps);
        state.ResumeTiming();
        plain::calcOverlaps(plainScene.rechts, plainScene.overlaps);
    }
    report(state, plainScene.overlaps.size(), first.peakHeap);
}

void calcOverlapsCgal(benchmark::State& state, std::int32_t n)
{
    const Scene& scene = sceneOf(n);
    const FirstRun& first = firstRun("cgal", n, [&] {
        std::vector<TBaseRecht> overlaps;
        const std::int64_t peak = peakHeapOf([&] { overlaps = cgalOverlaps(scene.RechtList()); });
        return FirstRun{sameBoxesInAnyOrder(scene.OverlapList(), overlaps), peak};
    });
    if (!first.same) {
        state.SkipWithError("CGAL's overlaps differ from CalcOverlaps");
        return;
    }
    for (auto _ : state) {
        std::vector<TBaseRecht> overlaps = cgalOverlaps(scene.RechtList());
        benchmark::DoNotOptimize(overlaps.data());
        state.PauseTiming();
        overlaps = {};
        state.ResumeTiming();
    }
    report(state, scene.OverlapList().size(), first.peakHeap);
}

void doubleLoop(benchmark::State& state, std::int32_t n)
{
    const Scene& scene = sceneOf(n);
    const FirstRun& first = firstRun("double loop", n, [&] {
        return FirstRun{naivePairSum(scene.RechtList()).area == scene.CalcArea()};
    });
    if (!first.same) {
        state.SkipWithError("the double loop's area differs from CalcArea");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(naivePairSum(scene.RechtList()).area);
}

// --- DrawAll and plain Qt painting ------------------------------------------------------

void drawAllScene(benchmark::State& state, std::int32_t n)
{
    Scene& scene = sceneOf(n);
    for (auto _ : state)
        scene.DrawAll(view().drawingArea());
    report(state, scene.OverlapList().size());
}

void drawAllQPainter(benchmark::State& state, std::int32_t n)
{
    Scene& scene = sceneOf(n);
    // Baseline B paints lists of its own, one record per rectangle and per overlap.
    std::vector<TBaseRecht> rechts = scene.RechtList();
    std::vector<TBaseRecht> overlaps(scene.OverlapList().begin(), scene.OverlapList().end());
    Image image(Width, Height, 0);
    const FirstRun& first = firstRun("qpainter", n, [&] {
        plain::paintWithQPainter(image, rechts, overlaps);
        scene.DrawAll(view().drawingArea());
        return FirstRun{image == view().image()};
    });
    if (!first.same) {
        state.SkipWithError("QPainter's picture differs from DrawAll's");
        return;
    }
    for (auto _ : state)
        plain::paintWithQPainter(image, rechts, overlaps);
    report(state, overlaps.size());
}

// --- CalcArea ---------------------------------------------------------------------------

void calcAreaScene(benchmark::State& state, std::int32_t n)
{
    const Scene& scene = sceneOf(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.CalcArea());
    report(state, scene.OverlapList().size());
}

void calcAreaPlain(benchmark::State& state, std::int32_t n)
{
    const PlainScene& plainScene = plainWithOverlaps(n);
    const FirstRun& first = firstRun("plain area", n, [&] {
        return FirstRun{plain::calcArea(plainScene.overlaps) == sceneOf(n).CalcArea()};
    });
    if (!first.same) {
        state.SkipWithError("the plain area differs from CalcArea");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(plain::calcArea(plainScene.overlaps));
    report(state, plainScene.overlaps.size());
}

// --- The whole overlap command ------------------------------------------------------------

void commandScene(benchmark::State& state, std::int32_t n)
{
    Scene& scene = sceneOf(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.OverlapCommand(view()));
    report(state, scene.OverlapList().size());
}

void commandPlain(benchmark::State& state, std::int32_t n)
{
    PlainScene& plainScene = plainWithOverlaps(n);
    Image image(Width, Height, 0);
    for (auto _ : state) {
        plain::clearList(plainScene.overlaps);
        plain::calcOverlaps(plainScene.rechts, plainScene.overlaps);
        plain::paintWithQPainter(image, plainScene.rechts, plainScene.overlaps);
        benchmark::DoNotOptimize(plain::calcArea(plainScene.overlaps));
    }
    report(state, plainScene.overlaps.size());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    using Function = void (*)(benchmark::State&, std::int32_t);
    struct Entry {
        const char* name;
        Function function;
        bool slow;            // seconds a run at its largest size
        std::int32_t largest; // the largest size it runs at
    };
    constexpr std::int32_t All = Sizes[std::size(Sizes) - 1];
    const Entry benchmarks[] = {
        {"CalcOverlaps/Scene", calcOverlapsScene, false, All},
        {"CalcOverlaps/PlainA", calcOverlapsPlain, true, ListsFitUpTo},
        {"CalcOverlaps/CGAL", calcOverlapsCgal, true, ListsFitUpTo},
        {"DoubleLoop", doubleLoop, true, All},
        {"DrawAll/Scene", drawAllScene, false, All},
        {"DrawAll/QPainterB", drawAllQPainter, true, ListsFitUpTo},
        {"CalcArea/Scene", calcAreaScene, false, All},
        {"CalcArea/PlainA", calcAreaPlain, false, ListsFitUpTo},
        {"Command/Scene", commandScene, false, All},
        {"Command/Plain", commandPlain, true, ListsFitUpTo},
    };
    // Grouped by scene size, so that one scene serves every benchmark of its size. From
    // 30,000 rectangles on the slow ones run once, whatever --benchmark_repetitions says,
    // which keeps the whole run within minutes.
    for (std::int32_t n : Sizes) {
        for (const Entry& entry : benchmarks) {
            if (n > entry.largest)
                continue;
            auto* registered = benchmark::RegisterBenchmark(
                (std::string(entry.name) + "/" + std::to_string(n)).c_str(), entry.function, n);
            registered->Unit(benchmark::kMillisecond);
            if (entry.slow && n >= ListsFitUpTo)
                registered->Repetitions(1);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
