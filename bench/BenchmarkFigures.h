/*
 * Turns steady-clock durations into fractional milliseconds and reduces a list of samples to its
 * median for the benchmarks' counters.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The figures the benchmarks report besides their iteration times.

inline double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An odd count takes the middle sample, an even count averages the two middle ones: sorted
    // 1,2,3,4 gives middle 2 and (2+3)/2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
