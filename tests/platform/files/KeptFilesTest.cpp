#include "platform/files/KeptFiles.h"

#include "platform/files/PathConstants.h"

#include <gtest/gtest.h>

#include <set>

// Each file the product keeps is listed once, under its own name and path, inside the maker's folder or,
// for what it only caches, the product's cache folder.
TEST (KeptFiles, ListsEachFileOnceInsideTheMakersFolder)
{
    std::set<juce::String> names, paths;

    for (const auto& entry : KeptFiles::all())
    {
        SCOPED_TRACE (entry.name);
        const auto cached = entry.form == KeptFiles::Form::copy || entry.form == KeptFiles::Form::link;
        const auto homeCache = PathConstants::getHomeDirectory().getChildFile (".cache/brisolan-limiter");
        EXPECT_TRUE (cached ? entry.file.isAChildOf (KeptFiles::cacheFolder()) || entry.file.isAChildOf (homeCache)
                            : entry.file.isAChildOf (PathConstants::getMakerDirectory())) << entry.file.getFullPathName();
        EXPECT_TRUE (names.insert (entry.name).second);
        EXPECT_TRUE (paths.insert (entry.file.getFullPathName()).second);
    }

    EXPECT_EQ (KeptFiles::belowShared (KeptFiles::Id::presetDeletionLog, PathConstants::getSharedDirectory()),
               KeptFiles::file (KeptFiles::Id::presetDeletionLog));
}
