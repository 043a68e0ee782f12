#include "ui/locale/LocaleTypeface.h"

#include "platform/files/KeptFiles.h"
#include "ui/locale/FontFallbackLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Japanese-first variants: the Han characters take their Japanese shapes.
const juce::StringArray wantedFamilies { "Noto Sans CJK JP", "Source Han Sans JP", "Noto Sans JP" };

juce::String firstKnownFamily()
{
    const auto known = juce::Font::findAllTypefaceNames();

    for (const auto& family : wantedFamilies)
        if (known.contains (family))
            return family;

    return {};
}

juce::Array<juce::File> findCollections()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const juce::Array<juce::File> roots { juce::File ("/usr/share/fonts"), juce::File ("/usr/local/share/fonts"),
                                          home.getChildFile (".local/share/fonts"), home.getChildFile (".fonts") };
    juce::Array<juce::File> found;

    for (const auto& root : roots)
        if (root.isDirectory())
            found.addArray (root.findChildFiles (juce::File::findFiles, true, "NotoSansCJK-Regular.ttc;NotoSansCJK-Bold.ttc"));

    return found;
}

juce::File linkFolder()
{
    return KeptFiles::file (KeptFiles::Id::fontLink).getParentDirectory();
}

// The CJK fonts come as .ttc collections, which the framework's font scan passes over (it reads
// .ttf and .otf only), although its font reader handles them. Links with an .otf name, in a folder
// of our own, make it read them.
void makeCollectionsKnown()
{
    const auto collections = findCollections();

    if (collections.isEmpty())
        return;

    const auto folder = linkFolder();

    if (! folder.createDirectory())
        return;

    for (const auto& collection : collections)
    {
        const auto link = folder.getChildFile (collection.getFileNameWithoutExtension() + ".otf");

        if (! (link.isSymbolicLink() && link.getLinkedTarget() == collection))
            collection.createSymbolicLink (link, true);
    }

    juce::Typeface::scanFolderForFonts (folder);
}

juce::String& installedFamily()
{
    static juce::String family;
    return family;
}
} // namespace

juce::String LocaleTypeface::findFamily()
{
    if (auto family = firstKnownFamily(); family.isNotEmpty())
        return family;

    makeCollectionsKnown();
    return firstKnownFamily();
}

void LocaleTypeface::installAsDefault()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    static const bool found = []
    {
        installedFamily() = findFamily();
        return installedFamily().isNotEmpty();
    }();

    auto& lookAndFeel = FontFallbackLookAndFeel::installAsDefault();
    if (found)
        lookAndFeel.setDefaultSansSerifTypefaceName (installedFamily());
}

juce::String LocaleTypeface::familyName()
{
    return installedFamily();
}
