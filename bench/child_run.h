#pragma once
// Runs the app as a child process and reports its wall time, exit status and peak resident
// memory, for the set-up and memory figures.

#include <string>
#include <vector>

namespace chromble::bench {

struct ChildRun {
    bool started = false;   // false: the program could not be started (error says why)
    int exit_code = -1;     // -1 when it died of a signal
    double seconds = 0.0;   // wall time from start to exit
    long max_rss_kb = 0;    // peak resident set size of the child alone
    std::string error;
};

// Starts `argv` (argv[0] a path), standard input from /dev/null and both outputs into
// `log_path`, and waits for it.
ChildRun run_child(const std::vector<std::string>& argv, const std::string& log_path);

// The app executable: $CHROMBLE_APP, else the one built beside the bench.
std::string app_path();

// A fresh empty folder under the temporary directory, for the app's data (preferences), so
// a bench run never touches the user's own. Empty on failure.
std::string make_temp_dir(const char* stem);

// The source tree ($CHROMBLE_SOURCE_DIR, else the one the bench was built from).
std::string source_dir();

}  // namespace chromble::bench
