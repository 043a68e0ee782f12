#pragma once

#include <juce_core/juce_core.h>

namespace brisolan::test
{
// The program's log while it lives: every line written to it, in order, from any thread.
class LogRecorder final : public juce::Logger
{
public:
    LogRecorder() { juce::Logger::setCurrentLogger (this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger (nullptr); }

    LogRecorder (const LogRecorder&) = delete;
    LogRecorder& operator= (const LogRecorder&) = delete;

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    juce::StringArray all() const
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    // The first line that mentions the text; empty when none does.
    juce::String lineWith (const juce::String& text) const
    {
        for (const auto& line : all())
            if (line.contains (text))
                return line;
        return {};
    }

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};
} // namespace brisolan::test
