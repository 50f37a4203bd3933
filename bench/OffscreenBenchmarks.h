// The main of a benchmark program that needs a QApplication: offscreen unless
// a platform is named, and the benchmarks run while the application lives.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

// afterRuns runs before the application goes, for widgets the benchmarks kept.
template <class AfterRuns>
int RunOffscreenBenchmarks(int argc, char** argv, AfterRuns afterRuns)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    afterRuns();
    return 0;
}

inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {});
}
