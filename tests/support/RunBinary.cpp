/*
 * Starts the game as a child process, collects its stdout and stderr through one pipe, and turns
 * the way it ended into one exit code. A failed pipe or spawn returns early with exitCode still
 * -1.
 */
#include "support/RunBinary.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace arena::test {

std::string GameBinary() { return ARENA_BINARY; }

RunResult RunGame(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;

    std::vector<std::string> argStrings{GameBinary()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // Holds pointers into argStrings, which must not change until the spawn is done.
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
    // The parent's copy of the write end must go, or read() below would never see end of file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = "cannot start " + argStrings[0];
        return result;
    }
    // Draining comes before waitpid(), since a child blocked on a full pipe would never exit.
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal follows the shell's convention: signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace arena::test
