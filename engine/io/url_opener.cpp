#include "engine/io/url_opener.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

bool is_openable_url(std::string_view url) {
    std::size_t rest;
    if (url.rfind("https://", 0) == 0) rest = 8;
    else if (url.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() > 4096) return false;
    // A host must follow: not empty, not starting a path, query or fragment.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool DesktopUrlOpener::open(std::string_view url) {
    if (!is_openable_url(url)) {
        log::warning("URL: refused to open \"", url, "\" (only http and https addresses)");
        return false;
    }
    std::string address(url);
    std::vector<char*> argv = {program_.data(), address.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child starts with default signal handling and no blocked signals, whatever ours are.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        log::warning("URL: cannot start ", program_, " to open ", address, ": ", std::strerror(rc));
        return false;
    }
    log::info("URL: opening ", address);
    // The opener may outlive this call by a while (some stay until the browser exits); reap it
    // off the main thread so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
