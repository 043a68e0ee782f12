/*
 * Builds the program's folder paths below the user's home, each from its parent's function, so a
 * change to getMakerDirectory() moves all the folders below it. Only ensureStateDirectoryExists()
 * creates anything.
 */
#include "platform/PathConstants.h"

namespace PathConstants
{
juce::File getHomeDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File getMakerDirectory()
{
    return getHomeDirectory().getChildFile ("Music/brisolan");
}

juce::File getProductDirectory()
{
    return getMakerDirectory().getChildFile ("product").getChildFile ("BRISOLAN_LIMITER");
}

juce::File getProductDirectoryRealPath()
{
    return getProductDirectory();
}

juce::File getStateDirectory()
{
    return getProductDirectory().getChildFile ("state");
}

juce::File getDataDirectory()
{
    return getProductDirectory().getChildFile ("data");
}

juce::File getSharedDirectory()
{
    return getMakerDirectory().getChildFile ("shared");
}

void ensureStateDirectoryExists()
{
    // Parents come before children, and a folder that exists is left alone. The data and shared
    // folders are not created here.
    for (auto folder : { getMakerDirectory(), getMakerDirectory().getChildFile ("product"), getProductDirectory(), getStateDirectory() })
        if (! folder.isDirectory())
            folder.createDirectory();
}
} // namespace PathConstants
