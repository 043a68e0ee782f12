#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace brisolan::test
{
// A program the test drives as a host is driven: started with its standard input and output on pipes
// (standard error to a file), killed when the test lets go of it.
class ChildHost
{
public:
    enum class Output { piped, toLog };

    // `environment` holds "NAME=value" entries that replace or add to this process's own. A program whose
    // output the test does not read writes it to the log with its errors.
    ChildHost (const std::vector<std::string>& command, const std::vector<std::string>& environment, const juce::File& errorLog,
               Output output = Output::piped);
    ~ChildHost();

    ChildHost (const ChildHost&) = delete;
    ChildHost& operator= (const ChildHost&) = delete;

    bool started() const { return processId > 0; }
    pid_t pid() const { return processId; }
    bool hasExited();
    // Interrupts the program (SIGINT), as Ctrl-C in its terminal does.
    void interrupt();
    // Asks the program to end (SIGTERM) and waits for it; kills it when it has not ended within the time.
    void terminate (int timeoutMs);
    // The exit code, or nothing when the program has not ended within the time.
    std::optional<int> waitForExit (int timeoutMs);

    void send (const juce::String& line);
    // The next line the program printed; nothing when none came within the time or the output closed.
    std::optional<juce::String> readLine (int timeoutMs);
    // Every line read so far, for a failure's message.
    const juce::StringArray& transcript() const { return lines; }

private:
    pid_t processId = 0;
    int input = -1, output = -1;
    std::string pending;
    juce::StringArray lines;
    std::optional<int> exitCode;
};
} // namespace brisolan::test
