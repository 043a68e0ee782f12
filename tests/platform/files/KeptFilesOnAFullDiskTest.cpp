#include "platform/files/KeptFiles.h"
#include "platform/files/WholeFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/LogRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

// Every file the product writes, replaced on a disk with no room, 4 KB of room or room for half the new
// file: the old file stays byte for byte, nothing of the write is left beside it, the failure is logged
// with the file's path and the system's reason, and the caller is told.
namespace
{
enum class Room
{
    none,
    fourKilobytes,
    halfTheFile
};

// A lock and a copy are made where no file is, never written over.
bool isMadeAnew (const KeptFiles::Entry& kept)
{
    return kept.id == KeptFiles::Id::migrationLock || kept.form == KeptFiles::Form::copy;
}

juce::Result writeAsTheProductDoes (const KeptFiles::Entry& kept, const juce::MemoryBlock& bytes)
{
    switch (kept.form)
    {
        case KeptFiles::Form::appendedLines:
            return WholeFileWriter::append (kept.file, bytes.toString());
        case KeptFiles::Form::copy:
            return WholeFileWriter::create (kept.file, bytes.getData(), bytes.getSize(), WholeFileWriter::Access::ownerOnly);
        case KeptFiles::Form::xml:
        case KeptFiles::Form::stateBlob:
        case KeptFiles::Form::json:
        case KeptFiles::Form::preset:
        case KeptFiles::Form::installedPage:
        case KeptFiles::Form::link:
            break;
    }

    if (kept.id == KeptFiles::Id::migrationLock)
        return WholeFileWriter::create (kept.file, bytes.getData(), bytes.getSize());

    const auto access = kept.id == KeptFiles::Id::sessionToken ? WholeFileWriter::Access::ownerOnly : WholeFileWriter::Access::usual;
    return WholeFileWriter::write (kept.file, bytes.getData(), bytes.getSize(), WholeFileWriter::Folder::create, access);
}

// Text-like bytes of the given size, so an appended log and a document alike can hold them.
juce::MemoryBlock patterned (size_t size, char first)
{
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (bytes.getData())[i] = (char) (first + (char) (i % 23));
    return bytes;
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::StringArray leftoversBeside (const juce::File& file)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFiles))
        if (entry.getFile() != file)
            names.add (entry.getFile().getFileName());
    return names;
}

const char* roomName (Room room)
{
    switch (room)
    {
        case Room::none:          return "no_room";
        case Room::fourKilobytes: return "four_kilobytes";
        case Room::halfTheFile:   return "half_the_file";
    }
    return "";
}
} // namespace

class KeptFileOnAFullDisk : public ::testing::TestWithParam<std::tuple<KeptFiles::Id, Room>>
{
};

TEST_P (KeptFileOnAFullDisk, KeepsTheOldFileLogsTheReasonAndTellsTheCaller)
{
    const auto kept = KeptFiles::entry (std::get<0> (GetParam()));
    const auto room = std::get<1> (GetParam());

    // The state blob's size, a preset's and the other files' are all of this order.
    const auto newBytes = patterned (kept.form == KeptFiles::Form::preset ? 8800 : 13681, 'a');
    const auto oldBytes = patterned (5000, 'A');
    ASSERT_TRUE (kept.file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (kept.file.replaceWithData (oldBytes.getData(), oldBytes.getSize()));

    // The limit counts a file's end: an appended file has room past its old end, a new one from its start.
    const auto start = kept.form == KeptFiles::Form::appendedLines ? oldBytes.getSize() : 0;
    const auto roomBytes = room == Room::none ? 0 : room == Room::fourKilobytes ? 4096 : newBytes.getSize() / 2;

    if (isMadeAnew (kept))
    {
        ASSERT_TRUE (kept.file.deleteFile());
    }

    const auto answer = brisolan::test::inChildWithFileSizeLimit (start + roomBytes, [&]
    {
        const brisolan::test::LogRecorder log;
        const auto written = writeAsTheProductDoes (kept, newBytes);
        const auto line = log.lineWith (kept.file.getFullPathName());
        return (written.wasOk() ? 1 : 0) | (line.contains (std::strerror (EFBIG)) ? 0 : 2);
    });

    EXPECT_EQ (answer & 1, 0) << "the caller was told the file was written";
    EXPECT_EQ (answer & 2, 0) << "no log line names the file and the system's reason";
    ASSERT_NE (answer, -1);

    if (isMadeAnew (kept))
    {
        EXPECT_FALSE (kept.file.exists());
    }
    else
    {
        EXPECT_TRUE (contentsOf (kept.file) == oldBytes) << "the old file is " << kept.file.getSize() << " bytes now";
    }
    EXPECT_TRUE (leftoversBeside (kept.file).isEmpty()) << leftoversBeside (kept.file).joinIntoString (", ");
}

namespace
{
// An installed page and a link hold no bytes the product writes.
std::vector<KeptFiles::Id> everyWrittenFile()
{
    std::vector<KeptFiles::Id> ids;
    for (const auto& kept : KeptFiles::all())
        if (kept.form != KeptFiles::Form::installedPage && kept.form != KeptFiles::Form::link)
            ids.push_back (kept.id);
    return ids;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (EveryFileAndRoom, KeptFileOnAFullDisk,
                          ::testing::Combine (::testing::ValuesIn (everyWrittenFile()), ::testing::Values (Room::none, Room::fourKilobytes, Room::halfTheFile)),
                          [] (const auto& testInfo)
                          {
                              return std::string (KeptFiles::entry (std::get<0> (testInfo.param)).name) + "_" + roomName (std::get<1> (testInfo.param));
                          });
