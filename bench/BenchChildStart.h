// A bench process started again as the program itself: main() hands it over
// before the benchmark harness starts, so that the start timed is the
// program's, not the harness's probing of the machine.
#pragma once

namespace vyr::bench {

// Runs the program's start and never returns when this process was started
// for it (VYR_BENCH_START set); returns at once otherwise.
void RunProgramStartIfAsked();

}  // namespace vyr::bench
