#pragma once

#include <juce_events/juce_events.h>

namespace brisolan::test
{
// While it lives, the framework takes this test process for an application, as the standalone program is.
// A web view created meanwhile starts its page process the way the program's does, by running this
// executable afresh (TestMain hands that run to the framework), instead of in a forked copy of this
// many-threaded process, where a lock another thread held at the fork can stay taken for good.
class ScopedStandaloneApp
{
public:
    ScopedStandaloneApp() : previous (juce::JUCEApplicationBase::createInstance)
    {
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    }

    ~ScopedStandaloneApp() { juce::JUCEApplicationBase::createInstance = previous; }

    ScopedStandaloneApp (const ScopedStandaloneApp&) = delete;
    ScopedStandaloneApp& operator= (const ScopedStandaloneApp&) = delete;

private:
    juce::JUCEApplicationBase::CreateInstanceFunction previous;
};
} // namespace brisolan::test
