// Runs a piece of a test in a forked child process, for code that ends the
// process or changes process-wide limits.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// The child runs body and ends with the status it returns (never returning into
// the test framework). Gives the child's exit status, or -1 when it did not exit normally.
inline int exitStatusOfChild(const std::function<int()>& body)
{
    std::fflush(nullptr);  // nothing buffered by the test may be written twice
    const pid_t child = fork();
    if (child == 0) {
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    if (child < 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
