#include "support/TestEnvironment.h"

#include <cstdlib>

namespace brisolan::test
{
juce::File temporaryHome()
{
    return juce::File (juce::String (std::getenv ("HOME")));
}

juce::File makeTemporaryFolder (const juce::String& prefix)
{
    auto folder = temporaryHome().getNonexistentChildFile (prefix, {}, false);
    folder.createDirectory();
    return folder;
}

bool hasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != '\0';
}
} // namespace brisolan::test
