/*
 * Replaces the program's heap functions, and where the C library's malloc is replaced also its
 * blocking lock calls, so that each call first passes a per-thread counter and then goes on to the
 * real implementation. arm() zeroes the counters and opens them, disarm() closes them and returns
 * the heap count, and calls on other threads leave that count alone. A second per-thread flag, set
 * for the life of a FailScope, makes the replaced allocators refuse memory.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <pthread.h>
#include <semaphore.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // The sanitizer runtimes intercept malloc and the lock calls themselves, so here only the
 // operator new and delete family is replaced.
 #define BRISOLAN_COUNT_MALLOC 0
#else
 #define BRISOLAN_COUNT_MALLOC 1
#endif

namespace
{
// Constant initial values need no set-up at run time, so even a thread's first malloc can read
// these flags.
thread_local bool armed = false;
thread_local size_t allocationsCounted = 0;
thread_local size_t lockCount = 0;
thread_local bool failing = false;

inline void note() noexcept
{
    if (armed)
        ++allocationsCounted;
}

[[maybe_unused]] inline void noteLock() noexcept
{
    if (armed)
        ++lockCount;
}
} // namespace

namespace allocationcounter
{
void arm() noexcept
{
    // Zeroed before counting opens. Because there is one set of counters per thread, arming again
    // inside an armed stretch throws away what was counted so far.
    allocationsCounted = 0;
    lockCount = 0;
    armed = true;
}

size_t disarm() noexcept
{
    // lockCount is left as it is, so the lock total can still be read after this, until the next
    // arm().
    armed = false;
    return allocationsCounted;
}

size_t locksSinceArm() noexcept { return lockCount; }

bool countsMalloc() noexcept { return BRISOLAN_COUNT_MALLOC != 0; }
bool countsLocks() noexcept { return BRISOLAN_COUNT_MALLOC != 0; }

// A plain flag rather than a depth, so the end of an inner scope also ends an outer one.
FailScope::FailScope() noexcept { failing = true; }
FailScope::~FailScope() { failing = false; }
} // namespace allocationcounter

#if BRISOLAN_COUNT_MALLOC
extern "C"
{
// The C library's own entry points. Calling malloc by its usual name from the replacement would
// call the replacement again without end.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    // Counted before the failure check, so a refused attempt counts too.
    note();
    return failing ? nullptr : __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    note();
    return failing ? nullptr : __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    note();
    return failing ? nullptr : __libc_realloc (p, size);
}

void free (void* p)
{
    // Freeing null does nothing and is not counted. Other frees are, so the total covers releases
    // as well as allocations.
    if (p != nullptr)
        note();
    __libc_free (p);
}

// The blocking lock calls, passed on to the C library's own entry points (exported under their
// original symbol version only).
int libcMutexLock (pthread_mutex_t*);
int libcRwlockRdlock (pthread_rwlock_t*);
int libcRwlockWrlock (pthread_rwlock_t*);
// Binds the local name to the versioned library symbol. A call to pthread_mutex_lock itself would
// land in the replacement below.
__asm__ (".symver libcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver libcRwlockRdlock, __pthread_rwlock_rdlock@GLIBC_2.2.5");
__asm__ (".symver libcRwlockWrlock, __pthread_rwlock_wrlock@GLIBC_2.2.5");

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // Counts the call even when the mutex is free and nobody waits.
    noteLock();
    return libcMutexLock (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    noteLock();
    return libcRwlockRdlock (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    noteLock();
    return libcRwlockWrlock (lock);
}
}
#endif

void* operator new (size_t size)
{
    note();
    if (failing)
        throw std::bad_alloc();
    // malloc may return null for zero bytes, which would look like a failure, so one byte is
    // requested. Where malloc is replaced, this call is counted a second time there.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t size)
{
    return operator new (size);
}

void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    note();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    note();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new (size_t size, std::align_val_t alignment)
{
    note();
    void* p = nullptr;
    // posix_memalign needs an alignment of at least a pointer's size: a request for 4 becomes 8 on
    // a 64-bit system.
    if (posix_memalign (&p, std::max (sizeof (void*), (size_t) alignment), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}

void* operator new[] (size_t size, std::align_val_t alignment)
{
    return operator new (size, alignment);
}

void operator delete (void* p) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete[] (void* p) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete (void* p, size_t) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete[] (void* p, size_t) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { if (p != nullptr) note(); std::free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { if (p != nullptr) note(); std::free (p); }
