#pragma once

#include <juce_core/juce_core.h>

// Folder helpers. The program keeps its files under the user's Music folder: its own product folder
// (state, data) and the maker's shared folder (presets, migration records, deletion log, media bridge).
// Nothing here creates a folder unless its name says so.
namespace PathConstants
{
// HOME when it is an absolute path, else the user's home from the password database; an empty file when
// neither gives one (the application then refuses to start: nothing may be written at the root).
juce::File getHomeDirectory();

// home / "Music/brisolan"
juce::File getMakerDirectory();

// The user's download folder as the desktop names it: XDG_DOWNLOAD_DIR of "user-dirs.dirs" in the
// configuration folder ($XDG_CONFIG_HOME, else home/.config), else home / "Downloads".
juce::File getDownloadsDirectory();

// The download folder a "user-dirs.dirs" text names, or an empty file when it names none (or only the
// home folder itself, which the desktop uses to mean "no such folder").
juce::File downloadsDirectoryFrom (const juce::String& userDirsText, const juce::File& home);

// home / "Music/brisolan" / "product" / "BRISOLAN_LIMITER"
juce::File getProductDirectory();

// The product folder in its login form. On this platform the login's home is the user's home.
juce::File getProductDirectoryRealPath();

juce::File getStateDirectory();
juce::File getDataDirectory();

// data folder / "token_data.json": the login session shared by the application and every plug-in.
juce::File getPaidTokenDataFile();

// home / "Music/brisolan" / "shared"
juce::File getSharedDirectory();

// Creates, level by level and only where missing, the product folder and its "state" folder.
// A folder that cannot be created is not reported.
void ensureStateDirectoryExists();

// The home folder in its login form. On this platform the login's home is the user's home.
juce::File getLoginHomeDirectory();

// The three preset roots: shared folder / "preset/Limiter", "preset/Graphs", "preset/Color", taken
// from the login home when its shared folder exists, else from the home form.
juce::File getLimiterPresetDirectoryRealPath();
juce::File getSharedGraphsPresetDirectory();
juce::File getSharedColorPresetDirectory();

// graph root / "FACTORY" or "USER" / mode ("FULL" or "SPLIT")
juce::File getSharedGraphsFactoryDirectory (const char* mode);
juce::File getSharedGraphsUserDirectory (const char* mode);

// colour root / "FACTORY" or "USER" / "COLOR"
juce::File getSharedColorFactoryDirectory();
juce::File getSharedColorUserDirectory();

// Create missing folders; failures are not reported (the writers test their target folder again).
void ensureSharedPresetDirectoryExists();
void ensureSharedGraphsDirectoryExists();
void ensureSharedColorDirectoryExists();

// Creates the folder (and its parents) when nothing exists at its path.
void createDirectoryIfMissing (const juce::File& folder);
} // namespace PathConstants
