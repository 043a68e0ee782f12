#include "platform/ExternalOpener.h"

namespace ExternalOpener
{
namespace
{
juce::CriticalSection& launcherLock()
{
    static juce::CriticalSection lock;
    return lock;
}

Launcher& currentLauncher()
{
    static Launcher launcher;
    return launcher;
}

bool launchXdgOpen (const juce::StringArray& arguments)
{
    // Started without a shell; a short-lived thread reaps it once xdg-open has handed the address over.
    auto process = std::make_shared<juce::ChildProcess>();
    if (! process->start (arguments, 0))
        return false;
    juce::Thread::launch ([process] { process->waitForProcessToFinish (60000); });
    return true;
}

bool hasUnsafeCharacters (const juce::String& address)
{
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x21 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029)
            return true;
        if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return true;
    }
    return false;
}

// Hands an address already judged safe to xdg-open (or to the launcher a test put in its place).
bool launch (const juce::String& address)
{
    Launcher launcher;
    {
        const juce::ScopedLock sl (launcherLock());
        launcher = currentLauncher();
    }

    const juce::StringArray arguments { "xdg-open", address };
    return launcher ? launcher (arguments) : launchXdgOpen (arguments);
}

} // namespace

juce::String supportAddress()
{
    return "support@brisolan.audio";
}

bool isAcceptable (const juce::String& address)
{
    if (address.isEmpty() || hasUnsafeCharacters (address))
        return false;

    if (address.startsWithIgnoreCase ("https://"))
    {
        const auto authority = address.substring (8).upToFirstOccurrenceOf ("/", false, false)
                                                   .upToFirstOccurrenceOf ("?", false, false)
                                                   .upToFirstOccurrenceOf ("#", false, false);
        return authority.isNotEmpty() && ! authority.containsChar ('@');
    }

    if (address.startsWithIgnoreCase ("mailto:"))
        return address.substring (7).upToFirstOccurrenceOf ("?", false, false).equalsIgnoreCase (supportAddress());

    return false;
}

bool open (const juce::String& address)
{
    return isAcceptable (address) && launch (address);
}

bool openLocal (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return false;

    // The file:// form escapes spaces and control characters but keeps quotes, which a folder such as
    // /home/o'neil may hold: they are escaped here, so no address is left that a launcher could misread.
    const auto address = juce::URL (fileOrFolder).toString (false)
                             .replace ("'", "%27").replace ("\"", "%22").replace ("`", "%60")
                             .replace ("\\", "%5C").replace ("<", "%3C").replace (">", "%3E");
    if (! address.startsWith ("file://") || hasUnsafeCharacters (address))
        return false;

    return launch (address);
}

void setLauncher (Launcher launcher)
{
    const juce::ScopedLock sl (launcherLock());
    currentLauncher() = std::move (launcher);
}
} // namespace ExternalOpener
