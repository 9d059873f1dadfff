/*
 * Forks, runs the work in the child and takes the peak from the usage record wait4 fills on
 * reaping it.
 */
#include "child_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

long ChildPeakKiB(const std::function<bool()>& Work) {
    const pid_t child = fork();
    if (child == 0) _exit(Work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}
