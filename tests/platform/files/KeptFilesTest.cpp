#include "platform/files/KeptFiles.h"

#include "platform/files/PathConstants.h"

#include <gtest/gtest.h>

#include <set>

// Each file the product keeps is listed once, under its own name and path, inside the maker's folder.
TEST (KeptFiles, ListsEachFileOnceInsideTheMakersFolder)
{
    std::set<juce::String> names, paths;

    for (const auto& entry : KeptFiles::all())
    {
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (KeptFiles::entry (entry.id).file, entry.file);
        EXPECT_TRUE (entry.file.isAChildOf (PathConstants::getMakerDirectory())) << entry.file.getFullPathName();
        EXPECT_TRUE (names.insert (entry.name).second);
        EXPECT_TRUE (paths.insert (entry.file.getFullPathName()).second);
    }

    EXPECT_EQ ((int) names.size(), (int) KeptFiles::Id::count);
    EXPECT_EQ (KeptFiles::belowShared (KeptFiles::Id::presetDeletionLog, PathConstants::getSharedDirectory()),
               KeptFiles::file (KeptFiles::Id::presetDeletionLog));
}
