#include "ui/widgets/TitleFitting.h"

namespace TitleFitting
{
namespace
{
constexpr int maxLineLength = 9;

juce::StringArray splitAtEverySpace (const juce::String& text)
{
    juce::StringArray words;
    juce::String current;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == ' ')
        {
            words.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }

    words.add (current);
    return words;
}
} // namespace

Settings knobSettings (float s) { return { 14.0f * s, 0.5f * s, 11.0f * s, 0.25f * s, 8.0f * s, false }; }
Settings toggleSettings (float s) { return { 16.0f * s, 1.0f * s, 12.0f * s, 0.25f * s, 6.0f * s, true }; }

std::pair<juce::String, juce::String> splitIntoTwoLines (const juce::String& title)
{
    const auto n = title.length();

    if (n <= maxLineLength)
        return { title.substring (0, n / 2), title.substring (n / 2) };

    const auto words = splitAtEverySpace (title);
    juce::String line1, line2;
    int index = 0;

    for (; index < words.size(); ++index)
    {
        const auto candidate = index == 0 ? words[index] : line1 + " " + words[index];

        if (candidate.length() > maxLineLength)
            break;

        line1 = candidate;
    }

    // A first word too long for a line of its own: the title is cut after nine characters and the rest,
    // whatever its length, becomes the second line, so the title is still shown once and in order.
    if (index == 0)
        return { title.substring (0, maxLineLength), title.substring (maxLineLength).trimStart() };

    if (index < words.size())
    {
        line2 = words[index++];

        for (; index < words.size(); ++index)
        {
            const auto candidate = line2 + " " + words[index];

            if (candidate.length() > maxLineLength)
                break;

            line2 = candidate;
        }
    }

    if (line2.isEmpty())
        line2 = title.substring (maxLineLength);

    return { line1, line2 };
}

float snapToLadder (float size, bool toggleLadder)
{
    if (toggleLadder && size >= 15.0f)
        return 16.0f;

    if (size >= 13.0f)
        return 14.0f;

    if (size >= 11.0f)
        return 12.0f;

    if (size >= 9.0f)
        return 10.0f;

    return 8.0f;
}

float ladderStepAtOrBelow (float size, bool toggleLadder)
{
    for (const auto step : { 16.0f, 14.0f, 12.0f, 10.0f, 8.0f })
        if (step <= size && (toggleLadder || step < 16.0f))
            return step;

    return 8.0f;
}

bool fitsWidth (const juce::String& text, float size, int boxWidth)
{
    return (int) std::ceil (juce::Font (size, juce::Font::bold).getStringWidthFloat (text)) <= boxWidth;
}

Result fit (const juce::String& title, int boxWidth, int boxHeight, const Settings& settings)
{
    Result result;

    if (boxWidth < 1 || boxHeight < 1 || title.isEmpty())
        return result;

    const auto maxHeight = 2.0f * (float) boxHeight;
    constexpr float tolerance = 1.0e-4f;

    for (int step = 0;; ++step)
    {
        const auto f = settings.startSize - (float) step * settings.oneLineStep;

        if (f < settings.smallestOneLine - tolerance || settings.oneLineStep <= 0.0f)
            break;

        if (f <= maxHeight && fitsWidth (title, f, boxWidth))
        {
            result.fittedSize = f;
            result.appliedSize = snapToLadder (f, settings.toggleLadder);
            result.line1 = title;
            return result;
        }
    }

    const auto [line1, line2] = splitIntoTwoLines (title);
    result.twoLines = true;
    result.line1 = line1;
    result.line2 = line2;
    result.fittedSize = settings.smallestTwoLine;
    auto found = false;

    for (int step = 0; settings.twoLineStep > 0.0f; ++step)
    {
        const auto f = settings.smallestOneLine - (float) step * settings.twoLineStep;

        if (f < settings.smallestTwoLine - tolerance)
            break;

        if (2.0f * f <= maxHeight && fitsWidth (line1, f, boxWidth) && fitsWidth (line2, f, boxWidth))
        {
            result.fittedSize = f;
            found = true;
            break;
        }
    }

    result.appliedSize = snapToLadder (result.fittedSize, settings.toggleLadder);

    // Snapping up can make a line that fitted too wide again; a label breaks such a line inside a word
    // and loses part of the title, so a fitted pair keeps the ladder step below instead.
    const auto stillFits = fitsWidth (result.line1, result.appliedSize, boxWidth) && fitsWidth (result.line2, result.appliedSize, boxWidth);

    if (found && ! stillFits && result.fittedSize >= 8.0f)
        result.appliedSize = ladderStepAtOrBelow (result.fittedSize, settings.toggleLadder);

    return result;
}
} // namespace TitleFitting
