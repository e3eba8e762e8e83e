// The console's record over a long session: the cost of one line and the memory the record
// holds afterwards (it keeps only the latest lines, so both stay flat however long it runs).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/console.h"

namespace {

void BM_ConsoleLine(benchmark::State& state) {
    eng::Console console(false);
    const std::string line = "ParticleType DEMOLISH\tstarPt";
    for (auto _ : state) console.line(line);
    std::size_t bytes = console.lines().capacity() * sizeof(std::string);
    for (const auto& l : console.lines()) bytes += l.capacity() + 1;
    state.counters["keptLines"] = static_cast<double>(console.lines().size());
    state.counters["keptBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConsoleLine)->Iterations(1'000'000);
BENCHMARK(BM_ConsoleLine)->Iterations(3'000'000);

}  // namespace
