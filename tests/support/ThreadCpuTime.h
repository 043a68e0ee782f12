#pragma once

#include <time.h>

namespace brisolan::test
{
// The CPU time the calling thread has used, in milliseconds: what a piece of work cost that thread, apart
// from the time the machine gave to other work meanwhile.
inline double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
} // namespace brisolan::test
