#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

// Flushes denormals to zero for the guard's scope and then restores the thread's floating-point mode. The
// control register is read once; where the host already flushes denormals (most do on their audio threads)
// nothing is written, since a write costs several times a read and a small block would pay it twice.
class DenormalGuard
{
public:
#if JUCE_USE_SSE_INTRINSICS
    DenormalGuard() noexcept : saved (_mm_getcsr())
    {
        if (! alreadyFlushing())
            _mm_setcsr (saved | flushBits);
    }

    ~DenormalGuard()
    {
        if (! alreadyFlushing())
            _mm_setcsr (saved);
    }

private:
    static constexpr unsigned flushBits = 0x8040;   // denormals-are-zero and flush-to-zero
    bool alreadyFlushing() const noexcept { return (saved & flushBits) == flushBits; }

    const unsigned saved;
#else
    DenormalGuard() noexcept = default;

private:
    const juce::ScopedNoDenormals guard;   // elsewhere JUCE's own guard, which writes every time
#endif

    JUCE_DECLARE_NON_COPYABLE (DenormalGuard)
};
