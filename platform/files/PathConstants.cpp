/*
 * Derives the product, shared, preset and download folders from the user's home.
 * getHomeDirectory() is the root of it all and is asked again on each call, so no path is
 * remembered between calls. The preset roots also depend on which folders exist at that moment, so
 * the ensure functions create the shared folder before they look up a root. The other getters only
 * join names.
 */
#include "platform/files/PathConstants.h"

#include "platform/files/TextFile.h"

#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace PathConstants
{
namespace
{
// Only a leading "/" counts, so an empty path, a relative one and one starting with "~" are all
// turned down.
bool isAbsoluteHome (const juce::String& path)
{
    return path.startsWithChar ('/');
}

juce::String homeFromPasswordDatabase()
{
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    const auto suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer ((size_t) (suggested > 0 ? suggested : 16384));
    passwd entry {};
    passwd* found = nullptr;

    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null,
    // so both are tested.
    if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr || found->pw_dir == nullptr)
        return {};

    // pw_dir points into the local buffer, so the text has to be copied into the returned string
    // before the buffer goes.
    return juce::CharPointer_UTF8 (found->pw_dir);
}
} // namespace

juce::File getHomeDirectory()
{
    // An empty or relative HOME would put the product's folders at the file system's root or wherever the
    // program was started from: the user's home as the password database gives it stands in.
    if (const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {}); isAbsoluteHome (home))
        return juce::File (home);

    if (const auto home = homeFromPasswordDatabase(); isAbsoluteHome (home))
        return juce::File (home);

    return {};
}

juce::File getMakerDirectory()
{
    return getHomeDirectory().getChildFile ("Music/brisolan");
}

// The first line that starts with the key decides, even when its value is unusable; later ones are
// not looked at. A commented line starts with "#" and so does not match.
juce::File downloadsDirectoryFrom (const juce::String& userDirsText, const juce::File& home)
{
    for (auto line : juce::StringArray::fromLines (userDirsText))
    {
        line = line.trim();
        if (! line.startsWith ("XDG_DOWNLOAD_DIR="))
            continue;

        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        // The length test keeps a lone quote, which both starts and ends with one, from passing as
        // a quoted value.
        if (value.length() < 2 || ! value.startsWithChar ('"') || ! value.endsWithChar ('"'))
            return {};
        value = value.substring (1, value.length() - 1);

        // The file's own rule: a path relative to the home folder is written "$HOME/...", any other is absolute.
        juce::File folder;
        // "$HOME/Downloads" loses its first five characters, then the slash, since getChildFile
        // would take "/Downloads" as an absolute path. Asking for "$HOME" alone or "$HOME/" keeps
        // a name such as "$HOMEWORK" from matching; that leaves folder empty.
        if (value == "$HOME" || value.startsWith ("$HOME/"))
            folder = home.getChildFile (value.substring (5).trimCharactersAtStart ("/"));
        else if (value.startsWithChar ('/'))
            folder = juce::File (value);
        return folder == home ? juce::File() : folder;
    }
    return {};
}

juce::File getDownloadsDirectory()
{
    const auto home = getHomeDirectory();
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto configFolder = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : home.getChildFile (".config");
    // A user-dirs.dirs that yields no text counts as an empty one, which names no folder, so the
    // line below falls back to Downloads.
    const auto named = downloadsDirectoryFrom (TextFile::read (configFolder.getChildFile ("user-dirs.dirs")).value_or (juce::String()), home);
    return named != juce::File() ? named : home.getChildFile ("Downloads");
}

juce::File getProductDirectory()
{
    return getMakerDirectory().getChildFile ("product").getChildFile ("BRISOLAN_LIMITER");
}

juce::File getLoginHomeDirectory()
{
    return getHomeDirectory();
}

juce::File getProductDirectoryRealPath()
{
    // Spelled out from the login home instead of calling getProductDirectory(). The two paths
    // agree as long as getLoginHomeDirectory() returns getHomeDirectory().
    return getLoginHomeDirectory().getChildFile ("Music/brisolan/product").getChildFile ("BRISOLAN_LIMITER");
}

juce::File getStateDirectory()
{
    return getProductDirectory().getChildFile ("state");
}

juce::File getDataDirectory()
{
    return getProductDirectory().getChildFile ("data");
}

juce::File getPaidTokenDataFile()
{
    return getDataDirectory().getChildFile ("token_data.json");
}

juce::File getSharedDirectory()
{
    return getMakerDirectory().getChildFile ("shared");
}

void ensureStateDirectoryExists()
{
    // Outermost folder first, so each one's parent has been tried before it.
    for (auto folder : { getMakerDirectory(), getMakerDirectory().getChildFile ("product"), getProductDirectory(), getStateDirectory() })
        if (! folder.isDirectory())
            folder.createDirectory();
}

namespace
{
// Picks the root in three steps: the login form when that preset folder exists, the same path when
// only its shared folder does (the preset folder can then still be made there), else the folder
// below getSharedDirectory().
juce::File presetRoot (const char* leaf)
{
    const auto loginShared = getLoginHomeDirectory().getChildFile ("Music/brisolan/shared");
    const auto candidate = loginShared.getChildFile (leaf);
    if (candidate.getFullPathName().isNotEmpty() && candidate.exists())
        return candidate;
    if (loginShared.exists())
        return candidate;
    return getSharedDirectory().getChildFile (leaf);
}
} // namespace

void createDirectoryIfMissing (const juce::File& folder)
{
    // Tests for anything at the path, not just a folder, so a file of that name is left alone. An
    // empty path is ignored.
    if (folder.getFullPathName().isNotEmpty() && ! folder.exists())
        folder.createDirectory();
}

juce::File getLimiterPresetDirectoryRealPath()
{
    return presetRoot ("preset/Limiter");
}

juce::File getSharedGraphsPresetDirectory()
{
    return presetRoot ("preset/Graphs");
}

juce::File getSharedColorPresetDirectory()
{
    return presetRoot ("preset/Color");
}

juce::File getSharedGraphsFactoryDirectory (const char* mode)
{
    return getSharedGraphsPresetDirectory().getChildFile ("FACTORY").getChildFile (mode);
}

juce::File getSharedGraphsUserDirectory (const char* mode)
{
    // "SPLIT" gives preset/Graphs/USER/SPLIT below the shared folder.
    return getSharedGraphsPresetDirectory().getChildFile ("USER").getChildFile (mode);
}

juce::File getSharedColorFactoryDirectory()
{
    return getSharedColorPresetDirectory().getChildFile ("FACTORY").getChildFile ("COLOR");
}

juce::File getSharedColorUserDirectory()
{
    return getSharedColorPresetDirectory().getChildFile ("USER").getChildFile ("COLOR");
}

void ensureSharedPresetDirectoryExists()
{
    for (const auto& folder : { getMakerDirectory(), getSharedDirectory(), getSharedDirectory().getChildFile ("preset") })
        createDirectoryIfMissing (folder);
}

void ensureSharedGraphsDirectoryExists()
{
    ensureSharedPresetDirectoryExists();
    // Looked up after the call above, because presetRoot() chooses by what exists.
    const auto root = getSharedGraphsPresetDirectory();
    // The whole list is worked out before the first folder is made, with parents ahead of their
    // children.
    for (const auto& folder : { root, root.getChildFile ("FACTORY"), getSharedGraphsFactoryDirectory ("FULL"),
                                getSharedGraphsFactoryDirectory ("SPLIT"), root.getChildFile ("USER"),
                                getSharedGraphsUserDirectory ("FULL"), getSharedGraphsUserDirectory ("SPLIT") })
        createDirectoryIfMissing (folder);
}

void ensureSharedColorDirectoryExists()
{
    ensureSharedPresetDirectoryExists();
    // The same order as for the graphs: shared folder first, then the root, then the folders below
    // it.
    const auto root = getSharedColorPresetDirectory();
    for (const auto& folder : { root, root.getChildFile ("FACTORY"), getSharedColorFactoryDirectory(),
                                root.getChildFile ("USER"), getSharedColorUserDirectory() })
        createDirectoryIfMissing (folder);
}
} // namespace PathConstants
