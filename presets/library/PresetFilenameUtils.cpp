/*
 * Builds the file name of a preset from its name and UUID, and takes the token off again. The name
 * is cleaned first and then cut by bytes to what the suffix leaves, so the UUID and the extension
 * stay whole however long the name is.
 */
#include "presets/library/PresetFilenameUtils.h"

namespace PresetFilenameUtils
{
namespace
{
juce::String orDefaultName (const juce::String& text)
{
    return text.isEmpty() ? juce::String ("Preset") : text;
}

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

juce::String cleanName (const juce::String& name)
{
    juce::String cleaned;
    for (auto c : orDefaultName (name.trim()))
    {
        if (isControlCharacter (c))
            cleaned << ' ';
        else if (juce::String ("\\/:*?\"<>|").containsChar (c))
            cleaned << '_';
        else
            cleaned << juce::String::charToString (c);
    }

    // One pass only halves a run, so four spaces need two passes.
    while (cleaned.contains ("  "))
        cleaned = cleaned.replace ("  ", " ");

    cleaned = orDefaultName (cleaned.trim());
    if (cleaned.startsWithChar ('.'))
        cleaned = "_" + cleaned.substring (1);
    return cleaned;
}

juce::String cutToBytes (const juce::String& text, int maxBytes)
{
    int bytes = 0, length = 0;
    for (auto c : text)
    {
        // Whole characters are counted, so none is split: with 5 bytes, three two-byte letters are
        // cut to two.
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        if (bytes > maxBytes)
            break;
        ++length;
    }
    return text.substring (0, length);
}
} // namespace

juce::String buildPresetXmlFilenameWithIdToken (const juce::String& name, const juce::String& uuid)
{
    const auto suffix = " [id=" + uuid + "].xml";
    // A 36-character UUID makes a suffix of 46 bytes and leaves 154 for the name.
    const auto room = maxFileNameBytes - (int) suffix.getNumBytesAsUTF8();
    auto cleaned = cleanName (name);
    if ((int) cleaned.getNumBytesAsUTF8() > room)
        cleaned = orDefaultName (cutToBytes (cleaned, std::max (room, 1)).trimEnd());
    return cleaned + suffix;
}

juce::String stripIdToken (const juce::String& text)
{
    const auto tokenStart = text.lastIndexOf (" [id=");
    if (tokenStart >= 0 && text.trimEnd().endsWithChar (']'))
        return text.substring (0, tokenStart);
    return text;
}
} // namespace PresetFilenameUtils
