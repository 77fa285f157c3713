/*
 * Starts programs as child processes with their output sent to a log, then waits for each and
 * turns its end into a ChildRun with wall time, exit code, peak memory and an error text. Every
 * start goes through one posix_spawnp wrapper, and the run functions reap the child with wait4,
 * which also yields its resource usage. One variant also times a byte the child writes to an
 * inherited pipe; another puts a helper process in between, which passes the peak memory back
 * through a small file. The rest finds the bench, the app, the source tree and temporary folders.
 */
#include "bench/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace chromble::bench {

namespace {

// Reaps the child, so it may run only once per pid. The time counts from `start`, which the
// callers take before spawning, so process creation is included. A child killed by a signal leaves
// exit_code at its default and is told apart by `error`.
ChildRun wait_for(int pid, std::chrono::steady_clock::time_point start) {
    ChildRun out;
    out.started = true;
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    // A signal to the bench can interrupt the wait; without the retry the child would stay
    // unreaped and its figures be lost.
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited < 0) {
        out.error = std::string("wait4 failed: ") + std::strerror(errno);
        return out;
    }
    // Linux gives ru_maxrss in kilobytes.
    out.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        out.exit_code = WEXITSTATUS(status);
        if (out.exit_code != 0) out.error = "exit code " + std::to_string(out.exit_code);
    } else {
        out.error = "killed by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return out;
}

}  // namespace

namespace {

// posix_spawn with standard input from /dev/null, both outputs into log_path and, when
// report_fd >= 0, that descriptor as the child's kReportFd.
int spawn(const std::vector<std::string>& argv, const std::string& log_path, const std::vector<std::string>& env,
          int report_fd, std::string& error) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
    for (const std::string& e : env) env_strings.push_back(e);
    std::vector<char*> envp;
    // Pointers are taken only once env_strings has its final size: a push_back that reallocates
    // moves the strings and would leave earlier pointers dangling.
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the open of descriptor 1, since actions run in the order added; sharing that one
    // open file keeps both outputs in a single log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The copy made by dup2 has no close-on-exec flag, so it survives the exec while the pipe's
    // own descriptors, which carry the flag, close in the child.
    if (report_fd >= 0) posix_spawn_file_actions_adddup2(&actions, report_fd, kReportFd);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno. A return of 0 can
    // mean failure because no child has pid 0.
    if (rc != 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return 0;
    }
    return pid;
}

}  // namespace

int start_child(const std::vector<std::string>& argv, const std::string& log_path, const std::vector<std::string>& env,
                std::string& error) {
    return spawn(argv, log_path, env, -1, error);
}

// Three outcomes: a byte arrives and its time is kept; the pipe closes without one, so read
// returns 0; or 30 seconds pass and the child is killed. In each case the child is then reaped.
ChildRun run_child_reporting(const std::vector<std::string>& argv, const std::string& log_path,
                             const std::vector<std::string>& env) {
    ChildRun out;
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        out.error = std::string("pipe failed: ") + std::strerror(errno);
        return out;
    }
    // Both ends above kReportFd, so that the child's dup2 onto it never meets one of them.
    const int read_end = fcntl(ends[0], F_DUPFD_CLOEXEC, kReportFd + 1);
    const int write_end = fcntl(ends[1], F_DUPFD_CLOEXEC, kReportFd + 1);
    ::close(ends[0]);
    ::close(ends[1]);
    if (read_end < 0 || write_end < 0) {
        if (read_end >= 0) ::close(read_end);
        if (write_end >= 0) ::close(write_end);
        out.error = std::string("fcntl failed: ") + std::strerror(errno);
        return out;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const int pid = spawn(argv, log_path, env, write_end, error);
    ::close(write_end);  // the child holds the only writing end now: its exit ends the read
    if (pid == 0) {
        ::close(read_end);
        out.error = error;
        return out;
    }
    // A child that hangs before its report is stopped after a generous while.
    pollfd ready{read_end, POLLIN, 0};
    int polled = 0;
    do {
        polled = ::poll(&ready, 1, 30000);
    } while (polled < 0 && errno == EINTR);
    char byte = 0;
    ssize_t got = 0;
    if (polled > 0) {
        do {
            got = ::read(read_end, &byte, 1);
        } while (got < 0 && errno == EINTR);
    } else {
        ::kill(pid, SIGKILL);
    }
    // Taken before the wait, so the report time leaves out the child's remaining run and exit.
    const double reported = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(read_end);
    out = wait_for(pid, start);
    // An exit code or signal from wait_for explains more than a missing report, so that error is
    // kept.
    if (got == 1) out.report_seconds = reported;
    else if (out.error.empty()) out.error = "the child ended without reporting";
    return out;
}

ChildRun run_child(const std::vector<std::string>& argv, const std::string& log_path,
                   const std::vector<std::string>& env) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const int pid = start_child(argv, log_path, env, error);
    if (pid == 0) {
        ChildRun out;
        out.error = error;
        return out;
    }
    return wait_for(pid, start);
}

ChildRun run_child_measured(const std::vector<std::string>& argv, const std::string& log_path) {
    return run_child_measured_env(argv, log_path, {});
}

// On Linux the peak of a process carries over exec, so a child spawned directly could show the
// bench's own size. The freshly started helper forks the program instead, which keeps that
// starting level small.
ChildRun run_child_measured_env(const std::vector<std::string>& argv, const std::string& log_path,
                                const std::vector<std::string>& env) {
    const std::string result = log_path + ".peak";
    // A file left by an earlier run must not pass for this run's result if the helper fails.
    std::remove(result.c_str());
    std::vector<std::string> helper{bench_path(), "--measure-child", result, "--"};
    helper.insert(helper.end(), argv.begin(), argv.end());
    ChildRun run = run_child(helper, log_path, env);
    // Until here this is the helper's own peak, not the program's.
    run.max_rss_kb = 0;
    if (std::FILE* f = std::fopen(result.c_str(), "r")) {
        if (std::fscanf(f, "%ld", &run.max_rss_kb) != 1) run.max_rss_kb = 0;
        std::fclose(f);
    }
    std::remove(result.c_str());
    if (run.error.empty() && run.max_rss_kb <= 0) run.error = "the helper reported no peak";
    return run;
}

// The helper's side of run_child_measured_env. Its return value carries the program's exit code,
// with 127 for a failed fork, exec or wait and 128 for a program ended by a signal. execv does not
// search PATH, so argv[0] has to be a path.
int measured_child_main(const std::string& result_path, char** argv) {
    const pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        execv(argv[0], argv);
        // _exit skips the exit handlers and stdio flushing that belong to the parent's copy of the
        // process.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) return 127;
    if (std::FILE* f = std::fopen(result_path.c_str(), "w")) {
        std::fprintf(f, "%ld\n", usage.ru_maxrss);
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string bench_path() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("chromble-bench") : self.string();
}

std::string app_path() {
    // A variable that is set but empty counts as unset.
    if (const char* app = std::getenv("CHROMBLE_APP"); app != nullptr && *app != '\0') return app;
    return CHROMBLE_BENCH_APP;
}

std::string source_dir() {
    if (const char* dir = std::getenv("CHROMBLE_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
    return CHROMBLE_BENCH_SOURCE_DIR;
}

std::string make_temp_dir(const char* stem) {
    std::error_code ec;
    // mkdtemp replaces the six X characters in place, so `pattern` ends up as the created folder's
    // path. An empty string means failure; removing the folder is left to the caller.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    if (ec) return {};
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace chromble::bench
