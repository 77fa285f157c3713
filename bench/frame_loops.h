#pragma once
// Figures of whole app frames, each taken in a child process (see frame_loop_bench.cpp).

#include <map>
#include <string>

#include "bench/results_table.h"

namespace chromble::bench {

// The child's side: opens the canvas scene headless at width x height and prints one line
// "sample <ns per frame>" per repetition of `frames` frames; mode "paint" strokes across the
// picture, "idle" leaves it alone. Returns the exit code.
int frame_probe_main(const std::string& mode, int width, int height, int repetitions, int frames);

// Painting frames end to end at 1280 x 800 and 2560 x 1600, on all cores and on two.
void measure_frame_loops(std::map<std::string, Sample>& samples);

// Under Xvfb: the app's start to its first drawn frame in a window, and an idle window's CPU.
void measure_window(std::map<std::string, Sample>& samples);

}  // namespace chromble::bench
