// One command of the window, timed once in a fresh process, as a user meets it: the scene
// is built as clicks build it, the process pauses as a person reading the screen does, then
// the command runs once. bench/cold.py starts one process per sample and prints the medians.
//
//   cold_bench --n=10000 --commands=scene|plain --command=first|again|create|delete
//              [--pause=3]
//   cold_bench --n=10000 --commands=loop [--pause=3]
//
// "again", "create" and "delete" run the overlap command once before the pause, untimed;
// "again" then creates one more batch of 50, as a person does before asking again. "loop" is
// the plain double loop that only sums the pairs' areas.

#include "baselines.h"
#include "commands.h"
#include "heapcounter.h"
#include "heaptuning.h"
#include "layout.h"
#include "reference.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;
constexpr std::int32_t PerClick = 50;

struct Options {
    std::int32_t n = 10000;
    std::string commands = "scene";
    std::string command = "first";
    double pause = 3.0;
};

// The kernel's own count of the process's resident memory, in bytes.
std::int64_t residentKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0)
            return std::stoll(line.substr(length + 1)) * 1024;
    return 0;
}

// Lets the resident peak (VmHWM) start again from what is resident now.
void resetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <class Command> void timeOnce(benchmark::State& state, double pause, Command command)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(pause));
    resetResidentPeak();
    const std::int64_t residentBefore = residentKiB("VmRSS:");
    heap::startMeasuring();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        command();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["heap_peak_B"] = static_cast<double>(heap::stopMeasuring());
    state.counters["rss_peak_B"] = static_cast<double>(residentKiB("VmHWM:") - residentBefore);
    state.counters["rss_process_peak_B"] = static_cast<double>(residentKiB("VmHWM:"));
}

void runCommand(benchmark::State& state, const Options& options)
{
    Bitmap drawingArea; // the scene's commands bring their own
    std::unique_ptr<Commands> window;
    if (options.commands == "plain") {
        drawingArea.setWidth(Width);
        drawingArea.setHeight(Height);
        window = std::make_unique<PlainCommands>(drawingArea.canvas(), Width, Height);
    } else {
        window = std::make_unique<SceneCommands>(Width, Height);
    }
    for (std::int32_t k = 0; k < options.n; k += PerClick)
        window->build(PerClick);
    window->create(0); // the picture the last click left
    if (options.command != "first")
        window->overlap();
    if (options.command == "again")
        window->create(PerClick);
    std::int64_t area = 0;
    timeOnce(state, options.pause, [&] {
        if (options.command == "create")
            window->create(PerClick);
        else if (options.command == "delete")
            window->remove();
        else
            area = window->overlap();
    });
    benchmark::DoNotOptimize(area);
    state.counters["overlaps"] = static_cast<double>(window->overlaps());
}

void runLoop(benchmark::State& state, const Options& options)
{
    Scene scene;
    for (std::int32_t k = 0; k < options.n; k += PerClick)
        scene.CreateRechtecke(PerClick, Width, Height);
    std::int64_t area = 0;
    timeOnce(state, options.pause, [&] { area = naivePairSum(scene.RechtList()).area; });
    benchmark::DoNotOptimize(area);
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto equals = argument.find('=');
        if (argument.substr(0, 2) != "--" || equals == std::string_view::npos)
            return false;
        const std::string_view key = argument.substr(2, equals - 2);
        const std::string value(argument.substr(equals + 1));
        if (key == "n")
            options.n = std::stoi(value);
        else if (key == "commands" && (value == "scene" || value == "plain" || value == "loop"))
            options.commands = value;
        else if (key == "command" &&
                 (value == "first" || value == "again" || value == "create" || value == "delete"))
            options.command = value;
        else if (key == "pause")
            options.pause = std::stod(value);
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeap(); // malloc set up as the program's entry sets it up
    benchmark::Initialize(&argc, argv);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: see the comment at the top of bench/cold_bench.cpp\n");
        return 2;
    }
    const bool loop = options.commands == "loop";
    const std::string name =
        loop ? "loop/" + std::to_string(options.n)
             : options.commands + "/" + options.command + "/" + std::to_string(options.n);
    auto* registered = loop ? benchmark::RegisterBenchmark(name.c_str(), runLoop, options)
                            : benchmark::RegisterBenchmark(name.c_str(), runCommand, options);
    registered->Iterations(1)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
