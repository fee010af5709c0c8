// main() for benchmarks that need a Qt application object, on the offscreen platform unless
// another is asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace ork::bench {

template <typename Application>
int RunBenchmarksIn(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace ork::bench
