#include "bench/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace chromble::bench {

ChildRun run_child(const std::vector<std::string>& argv, const std::string& log_path) {
    ChildRun out;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        out.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return out;
    }
    out.started = true;

    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited < 0) {
        out.error = std::string("wait4 failed: ") + std::strerror(errno);
        return out;
    }
    out.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        out.exit_code = WEXITSTATUS(status);
        if (out.exit_code != 0) out.error = "exit code " + std::to_string(out.exit_code);
    } else {
        out.error = "killed by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return out;
}

std::string app_path() {
    if (const char* app = std::getenv("CHROMBLE_APP"); app != nullptr && *app != '\0') return app;
    return CHROMBLE_BENCH_APP;
}

std::string source_dir() {
    if (const char* dir = std::getenv("CHROMBLE_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
    return CHROMBLE_BENCH_SOURCE_DIR;
}

std::string make_temp_dir(const char* stem) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    if (ec) return {};
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace chromble::bench
