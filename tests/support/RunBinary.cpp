#include "support/RunBinary.h"

#include <chrono>
#include <optional>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>

extern char **environ;

namespace arena::test {

std::string GameBinary() { return ARENA_BINARY; }

namespace {

/// Starts the game with its stdout and stderr on one pipe; returns the pid (0 on failure) and the read end.
pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, int &readFd, std::string &failure) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return failure = "no pipe", 0;

    std::vector<std::string> argStrings{GameBinary()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char *> envp;
    for (auto &e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        failure = "cannot start " + argStrings[0];
        return 0;
    }
    readFd = pipeFds[0];
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunResult RunWindowUntil(const std::vector<std::string> &args, const std::vector<std::string> &env,
                         const std::string &marker, double timeoutSeconds, double thenSeconds) {
    RunResult result;
    int fd = -1;
    const pid_t pid = Spawn(args, env, fd, result.output);
    if (pid == 0) return result;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool asked = false, killed = false;
    std::optional<std::chrono::steady_clock::time_point> seen;
    char buffer[4096];
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!seen && result.output.find(marker) != std::string::npos) seen = now;
        if (!asked && ((seen && now >= *seen + std::chrono::duration<double>(thenSeconds)) || now > until)) {
            kill(pid, SIGTERM);
            asked = true;
        }
        // A game that does not quit when asked is a fault the caller sees in the exit code, not a hung test.
        if (!killed && now > until + std::chrono::seconds(10)) {
            kill(pid, SIGKILL);
            killed = true;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    result.exitCode = ExitCodeOf(pid);
    return result;
}

RunResult RunGame(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    RunResult result;
    int fd = -1;
    const pid_t pid = Spawn(args, env, fd, result.output);
    if (pid == 0) return result;
    // A game that hangs must fail its test, not stall the whole run until ctest's own timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline check above ends the wait
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (timedOut) {
        result.output += "\n[the game was stopped after " + std::to_string(kRunLimitSeconds) + " s]\n";
        result.exitCode = -1;
    }
    return result;
}

}  // namespace arena::test
