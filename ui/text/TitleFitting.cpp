#include "ui/text/TitleFitting.h"

namespace TitleFitting
{
namespace
{
constexpr float tolerance = 1.0e-4f;

float widthOf (const juce::String& text, float size)
{
    return juce::Font (size, juce::Font::bold).getStringWidthFloat (text);
}

// A line too wide at this size, shortened to what fits followed by an ellipsis.
juce::String withEllipsis (const juce::String& line, float size, int boxWidth)
{
    if (fitsWidth (line, size, boxWidth))
        return line;

    const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

    for (auto keep = line.length() - 1; keep > 0; --keep)
    {
        const auto candidate = line.substring (0, keep).trimEnd() + ellipsis;

        if (fitsWidth (candidate, size, boxWidth))
            return candidate;
    }

    return ellipsis;
}
} // namespace

Settings knobSettings (float s) { return { 14.0f * s, 0.5f * s, 11.0f * s, 0.25f * s, 8.0f * s, false }; }
Settings toggleSettings (float s) { return { 16.0f * s, 1.0f * s, 12.0f * s, 0.25f * s, 6.0f * s, true }; }

std::pair<juce::String, juce::String> splitIntoTwoLines (const juce::String& title)
{
    // Lines break only between words: at a space, which goes, or after a hyphen, which stays on line 1.
    // Of those breaks the one whose wider line is narrowest wins, so both lines can grow as large as possible.
    std::pair<juce::String, juce::String> best { {}, title };
    auto bestWidth = std::numeric_limits<float>::max();

    for (int i = 0; i < title.length(); ++i)
    {
        const auto c = title[i];

        if (c != ' ' && c != '-')
            continue;

        auto line1 = title.substring (0, c == '-' ? i + 1 : i).trimEnd();
        auto line2 = title.substring (i + 1).trimStart();

        if (line1.isEmpty() || line2.isEmpty())
            continue;

        const auto wider = std::max (widthOf (line1, 10.0f), widthOf (line2, 10.0f));

        if (wider < bestWidth)
        {
            bestWidth = wider;
            best = { line1, line2 };
        }
    }

    return best;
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

namespace
{
bool linesFit (const Result& r, float size, int boxWidth)
{
    return fitsWidth (r.line1, size, boxWidth) && (! r.twoLines || fitsWidth (r.line2, size, boxWidth));
}

// The ladder's step for a fitted size, but never one at which a line no longer fits: then the step below,
// or the fitted size itself under the ladder's last step.
float appliedSizeFor (const Result& r, int boxWidth, bool toggleLadder)
{
    const auto snapped = snapToLadder (r.fittedSize, toggleLadder);

    if (linesFit (r, snapped, boxWidth))
        return snapped;

    const auto below = ladderStepAtOrBelow (r.fittedSize, toggleLadder);
    return below <= r.fittedSize + tolerance ? below : r.fittedSize;
}
} // namespace

Result fit (const juce::String& title, int boxWidth, int boxHeight, const Settings& settings)
{
    Result result;

    if (boxWidth < 1 || boxHeight < 1 || title.isEmpty())
        return result;

    const auto maxHeight = 2.0f * (float) boxHeight;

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

    // Smaller sizes: two lines broken between words, or one line where the title has no break or the box is
    // too low for two lines.
    const auto [line1, line2] = splitIntoTwoLines (title);
    Result oneLine;
    oneLine.line1 = title;
    Result twoLines;
    twoLines.twoLines = true;
    twoLines.line1 = line1;
    twoLines.line2 = line2;

    for (int step = 0; settings.twoLineStep > 0.0f; ++step)
    {
        const auto f = settings.smallestOneLine - (float) step * settings.twoLineStep;

        if (f < settings.smallestTwoLine - tolerance)
            break;

        for (auto* candidate : { &twoLines, &oneLine })
        {
            const auto linesHigh = candidate->twoLines ? 2.0f : 1.0f;

            if ((candidate->twoLines && line1.isEmpty()) || linesHigh * f > maxHeight || ! linesFit (*candidate, f, boxWidth))
                continue;

            candidate->fittedSize = f;
            candidate->appliedSize = appliedSizeFor (*candidate, boxWidth, settings.toggleLadder);
            return *candidate;
        }
    }

    result = line1.isNotEmpty() ? twoLines : oneLine;
    result.fittedSize = settings.smallestTwoLine;

    // Nothing fits even at the smallest size: what is cut ends in an ellipsis.
    result.appliedSize = appliedSizeFor (result, boxWidth, settings.toggleLadder);
    result.line1 = withEllipsis (result.line1, result.appliedSize, boxWidth);

    if (result.twoLines)
        result.line2 = withEllipsis (result.line2, result.appliedSize, boxWidth);

    return result;
}
} // namespace TitleFitting
