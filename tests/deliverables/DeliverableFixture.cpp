/*
 * Runs command-line programs for their printed text and turns the paramlist tool's tab-separated
 * lines into expected parameters.
 */
#include "deliverables/DeliverableFixture.h"
#include "support/TestFolders.h"

namespace brisolan::test
{
juce::String runAndCapture (const juce::StringArray& command, int timeoutMs)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    // Read before waiting: a program that fills its pipe blocks until someone reads, and would
    // never finish.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    return output;
}

std::vector<ExpectedParameter> readExpectedParameters()
{
    std::vector<ExpectedParameter> result;
    for (const auto& line : juce::StringArray::fromLines (runAndCapture ({ brisolan::test::paramListToolPath() })))
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", {});
        // Lines without exactly five fields, such as the blank one after a final newline, are
        // skipped.
        if (fields.size() == 5)
            result.push_back ({ fields[0], fields[1], fields[2].getDoubleValue(), fields[3].getDoubleValue(), fields[4].getDoubleValue() });
    }
    return result;
}
} // namespace brisolan::test
