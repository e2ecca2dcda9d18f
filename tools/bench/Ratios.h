#pragma once
// Ours against a plain baseline, summed per benchmark over its iterations and
// printed once the benchmarks have run.

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace jibeloom::bench {

class Ratios {
public:
    // Seconds in total: ours, and the baseline's.
    void Record(const std::string& name, double ours, double plain) { m_times[name] = {ours, plain}; }

    void Print(const char* title) const {
        std::printf("\nRatios (ours / plain, lower is better%s):\n", title);
        for (const auto& [name, times] : m_times) {
            std::printf("  %-40s %.2fx  (%.3f ms vs %.3f ms in total)\n", name.c_str(),
                        times.first / times.second, 1e3 * times.first, 1e3 * times.second);
        }
    }

private:
    std::map<std::string, std::pair<double, double>> m_times;
};

}  // namespace jibeloom::bench
