#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace brisolan::test
{
// An X server (Xvfb) of the test's own, on a display number far above those a desktop (":0", which the
// framework opens when DISPLAY is unset) and xvfb-run (":99" and up) take, so that no other process meets it
// unasked. A number another server holds is passed by: the server itself refuses a number whose lock is
// held, and the next one is tried, so test processes that start servers at once never share one.
class PrivateXServer
{
public:
    explicit PrivateXServer (const juce::String& screenSize = "1920x1080x24");
    ~PrivateXServer();

    PrivateXServer (const PrivateXServer&) = delete;
    PrivateXServer& operator= (const PrivateXServer&) = delete;

    // ":N" once the server accepts connections; empty when none could be started.
    const juce::String& display() const { return name; }

private:
    bool startOn (int number, const juce::String& screenSize);

    pid_t pid = 0;
    juce::String name;
};
} // namespace brisolan::test
