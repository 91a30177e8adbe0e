// Starts a program with the first-frame shim preloaded and prints the
// milliseconds from just before its exec to its first presented frame.
//   kalmora_launch SHIM PROGRAM [ARGS...]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
long long nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHIM PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    char stampPath[] = "/tmp/kalmora-first-frame.XXXXXX";
    const int stamp = mkstemp(stampPath);
    if (stamp < 0)
        return 1;
    // Only the unique name is needed here; the shim opens the file again by its path.
    close(stamp);
    setenv("KALMORA_FIRST_FRAME_FILE", stampPath, 1);
    // The loader reads this at exec, so it acts on the child, not on this running process.
    setenv("LD_PRELOAD", argv[1], 1);

    const long long start = nowNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        // Reached only when execv fails; the status printed below is then the raw wait value, 127
        // * 256 = 32512.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::FILE* file = std::fopen(stampPath, "r");
    long long presented = 0;
    // The file starts empty, so a child that ends without a frame leaves no number to read.
    const bool stamped = file != nullptr && std::fscanf(file, "%lld", &presented) == 1;
    if (file != nullptr)
        std::fclose(file);
    unlink(stampPath);
    if (!stamped) {
        std::fprintf(stderr, "%s presented no frame (status %d)\n", argv[2], status);
        return 1;
    }
    // Nanoseconds to milliseconds: a difference of 1234567890 prints as 1234.57.
    std::printf("%.2f\n", static_cast<double>(presented - start) / 1e6);
    return 0;
}
