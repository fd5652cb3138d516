#pragma once
// Crash-safety tests: a body runs in a forked child that reports its progress through a pipe,
// and the parent kills it with SIGKILL at a chosen moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace Engine::Testing {

// Runs `body(reportFd)` in a child process; `readEnd` receives the parent's end of the pipe.
// The child never returns into the test: it leaves with _exit(3) if the body ends.
template <class F>
pid_t Spawn(int& readEnd, F body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        try {
            body(fds[1]);
        } catch (...) {
        }
        ::_exit(3);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Kills the child and waits for it; a child that had already ended on its own fails the test.
inline void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
}

}  // namespace Engine::Testing
