// What ThreadSanitizer leaves unreported in this suite, compiled into the executable so a plain ctest run of
// the tsan tree needs no environment of its own.
#if defined(__SANITIZE_THREAD__)
// The fake media player's libdbus connection: registering it on the bus (the player's constructor) takes
// one of libdbus's process-wide locks and then the connection's; closing it (the destructor, once its
// serving thread has ended) takes the connection's and then that lock. Both run on the test's thread, and
// no other thread holds the connection before registration returns or after the close, so the two orders
// never meet. Only reports with a frame inside libdbus are left out; the product reads the bus in a helper
// process of its own.
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions()
{
    return "deadlock:libdbus-1.so.3\n";
}
#endif
