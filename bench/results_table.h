#pragma once
// The one table the bench prints: each figure's median, its ratios to the floor and to the
// peers, the target it has and whether it was met.

#include <map>
#include <string>
#include <vector>

namespace chromble::bench {

struct Sample {
    std::vector<double> ns;  // one value per repetition: time per iteration, nanoseconds
    std::string error;       // the benchmark was skipped with this message
};

struct RunFacts {
    unsigned cores = 0;
    std::string cpu;
    std::string compiler;
    std::string build_flags;
    std::string picture_source;
    std::string picture_note;      // areas and sizes of the outline picture
    long memory_kb = -1;           // peak RSS of the paint run; -1 when not measured
    std::string memory_note;       // how it was measured, or why not
    long undo_bytes = -1;          // what thirty undo steps store; -1 when not measured
    std::string load;              // the machine's load average as the run began and ended
};

// Median of the repetitions, NaN when there is none.
double median_ns(const Sample& sample);

// Prints the table to standard output.
void print_table(const std::map<std::string, Sample>& samples, const RunFacts& facts);

}  // namespace chromble::bench
