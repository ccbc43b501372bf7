// bench-launch PROGRAM [ARGS...]: replaces itself with PROGRAM after putting
// the current CLOCK_MONOTONIC time (ns) into DIZ_BENCH_T0, so the program can
// tell how long it took from exec to its first shown window, loading included.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-launch PROGRAM [ARGS...]\n");
        return 2;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string t0 = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
    setenv("DIZ_BENCH_T0", t0.c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror("bench-launch: exec");
    return 127;
}
