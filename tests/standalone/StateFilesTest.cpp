#include "standalone/StateFiles.h"

#include "platform/files/PathConstants.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

// Every state file is read as the file-based reader reads a kept text: a byte-order mark that contradicts the
// declared encoding is refused, and the file is set aside with the notice any unreadable state file gets.
TEST (StateFiles, AMarkContradictingTheDeclaredEncodingIsSetAside)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> cases[] = {
        { "window_state.xml", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-16\"?><WindowState windowX=\"5\" windowY=\"5\"/>"s },
        { "audio_device_state.xml", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-16\"?><DEVICESETUP shouldMuteInput=\"0\"/>"s },
        { "window_state.xml", "\xff\xfe<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0\"\0001\0.\0000\0\"\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0U\0T\0F\0-\08\0\"\0?\0>\0<\0W\0/\0>\0"s },
    };

    PathConstants::ensureStateDirectoryExists();
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = PathConstants::getStateDirectory().getChildFile (name);
        const auto aside = file.getSiblingFile (juce::String (name) + ".unreadable");
        aside.deleteFile();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        const auto read = StateFiles::readXml (file);
        EXPECT_EQ (read.root, nullptr);
        EXPECT_TRUE (read.problem.contains (file.getFullPathName()) && read.problem.contains ("kept as " + aside.getFileName())) << read.problem;
        EXPECT_EQ (bytesOf (aside), juce::MemoryBlock (bytes.data(), bytes.size()));
    }
}
