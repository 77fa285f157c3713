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
    double report_seconds = 0.0;  // run_child_reporting: from start to the child's report; 0 without one
    long max_rss_kb = 0;    // peak resident set size of the child alone
    std::string error;
};

// Starts `argv` (argv[0] a path), standard input from /dev/null and both outputs into
// `log_path`, with `env` ("NAME=value") added to the environment, and waits for it.
ChildRun run_child(const std::vector<std::string>& argv, const std::string& log_path,
                   const std::vector<std::string>& env = {});

// The file descriptor a child of run_child_reporting reports on.
inline constexpr int kReportFd = 3;

// As run_child, and the child also gets the writing end of a pipe as file descriptor kReportFd
// (the app's --first-frame-fd): report_seconds is the time from just before the child is
// started to the moment its first bytes there arrive, read as they come. A child that closes
// the pipe or exits without writing sets error.
ChildRun run_child_reporting(const std::vector<std::string>& argv, const std::string& log_path,
                             const std::vector<std::string>& env = {});

// The same without waiting: the child's pid (0 when it could not start; error says why).
int start_child(const std::vector<std::string>& argv, const std::string& log_path,
                const std::vector<std::string>& env, std::string& error);

// Runs `argv` through this bench acting as a small helper that forks and executes it, and
// reports the child's own peak resident memory in max_rss_kb. A child started straight from
// the bench would inherit the bench's high-water mark (it survives the exec); a process forked
// by a small helper starts its count afresh.
ChildRun run_child_measured(const std::vector<std::string>& argv, const std::string& log_path);
// The same with `env` ("NAME=value") added to the environment.
ChildRun run_child_measured_env(const std::vector<std::string>& argv, const std::string& log_path,
                                const std::vector<std::string>& env);

// The helper's side (bench_main dispatches to it): forks, executes argv, waits, writes the
// child's peak in kB to result_path and returns the child's exit code.
int measured_child_main(const std::string& result_path, char** argv);

// This bench's own executable.
std::string bench_path();

// The app executable: $CHROMBLE_APP, else the one built beside the bench.
std::string app_path();

// A fresh empty folder under the temporary directory, for the app's data (preferences), so
// a bench run never touches the user's own. Empty on failure.
std::string make_temp_dir(const char* stem);

// The source tree ($CHROMBLE_SOURCE_DIR, else the one the bench was built from).
std::string source_dir();

}  // namespace chromble::bench
