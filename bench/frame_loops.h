#pragma once
// Figures of whole app frames, each taken in a child process (see frame_loop_bench.cpp).

#include <map>
#include <string>

#include "bench/results_table.h"

namespace chromble::bench {

// The child's side (frame_probe.cpp): opens the app at width x height, reaches the colouring
// screen and prints one line "sample <ns per frame>" per repetition of `frames` frames; modes
// "paint" (round brush), "filldrag" (a held fill that changes nothing), "filltap" (also
// "fill <ns>" lines: the fill alone), each headless or with "-window" in a window (CPU per
// frame); "sit-gate", "sit-menu", "sit-workspace" print "ready" on that screen and run until
// stopped. A sample that did not do what it claims is an "error ..." line and exit code 1.
int frame_probe_main(const std::string& mode, int width, int height, int repetitions, int frames);

// Painting frames end to end at 1280 x 800 and 2560 x 1600, on all cores and on two; fill-drag
// and fill-tap frames at 1280 x 800 and 3840 x 2160.
void measure_frame_loops(std::map<std::string, Sample>& samples);

// Under Xvfb: the app's start to its first drawn frame in a window, an idle window's CPU on
// three screens, painting and fill frames' CPU in a window, and the window's memory peak.
void measure_window(std::map<std::string, Sample>& samples);

}  // namespace chromble::bench
