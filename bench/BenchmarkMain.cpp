#include "AfterTheTests.h"

#include <benchmark/benchmark.h>

// The benchmarks' entry point: the benchmarks' own run, then the end that the program has too.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return afterTheRun(0, "the last benchmark");
}
