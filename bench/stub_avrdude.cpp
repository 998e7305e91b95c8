// Stands in for avrdude in the job benchmark: notes the monotonic clock when
// it starts and when it is about to exit, in the file named by
// KORVEL_BENCH_STAMPS.

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main()
{
    const long long started = Now();
    const char* stamps = std::getenv("KORVEL_BENCH_STAMPS");
    if (stamps == nullptr) {
        return 1;
    }
    FILE* file = std::fopen(stamps, "w");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "%lld %lld\n", started, Now());
    std::fclose(file);
    return 0;
}
