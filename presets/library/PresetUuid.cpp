/*
 * Makes and checks UUID text, drawing the random bytes from one generator that is seeded once and
 * kept for later calls.
 */
#include "presets/library/PresetUuid.h"

namespace PresetUuid
{
namespace
{
juce::Random& uuidRandom()
{
    static juce::Random random = [] {
        juce::Random seeded;
        seeded.setSeedRandomly();
        return seeded;
    }();
    return random;
}
} // namespace

bool isValid (const juce::String& text)
{
    // The length check comes first, so the loop below can index all 36 places.
    if (text.length() != 36)
        return false;
    for (int i = 0; i < 36; ++i)
    {
        const auto c = text[i];
        const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (dashPlace ? c != '-' : juce::CharacterFunctions::getHexDigitValue (c) < 0)
            return false;
    }
    return true;
}

juce::String make()
{
    juce::uint8 bytes[16];
    for (auto& byte : bytes)
        byte = (juce::uint8) uuidRandom().nextInt (256);
    // Sets the version digit to 4 and keeps the low four random bits: 0xff becomes 0x4f.
    bytes[6] = (juce::uint8) ((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to the variant 10: 0xff becomes 0xbf.
    bytes[8] = (juce::uint8) ((bytes[8] & 0x3f) | 0x80);

    juce::String text;
    for (int i = 0; i < 16; ++i)
    {
        // Padding keeps two digits per byte, so 10 gives "0a".
        text << juce::String::toHexString (bytes[i]).paddedLeft ('0', 2);
        if (i == 3 || i == 5 || i == 7 || i == 9)
            text << '-';
    }
    return text;
}
} // namespace PresetUuid
