#include "ui/visualisation/waveform/SummaryReadout.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/waveform/AdaptTimelineModel.h"

#include "ui/text/FontHeightFitting.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto squeeze = 0.7f;

float widthAtTheFloor (const juce::String& line)
{
    return juce::Font (smallestFittedFontHeight, juce::Font::bold).getStringWidthFloat (line) * squeeze;
}

// Each line keeps its own row and its words whole. In a narrow column the face comes down to the fitted floor
// and is squeezed as far as a label is; a line that still does not fit is left out, the state word before the
// drive value (the readout's tooltip names both), rather than broken over rows or cut to dots.
void drawLinesWhole (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto available = (float) width;
    const auto fits = [available] (const juce::String& line) { return widthAtTheFloor (line) <= available; };
    auto lines = juce::StringArray::fromLines (text);
    while (! lines.isEmpty() && ! fits (lines[0]))
        lines.remove (0);
    for (int i = lines.size(); --i >= 0;)
        if (! fits (lines[i]))
            lines.remove (i);
    if (lines.isEmpty())
        return;

    const auto rowHeight = height / lines.size();
    auto top = 0;
    for (const auto& line : lines)
    {
        g.setFont (juce::Font (fitFontHeight (line, 10.5f, available), juce::Font::bold));
        g.drawFittedText (line, 2, top, width, rowHeight, juce::Justification::centredLeft, 1, squeeze);
        top += rowHeight;
    }
}
} // namespace

bool SummaryReadout::showsGauge() const
{
    return overlay.getModel().isAnalysisComplete() && overlay.getModel().isCollapsed();
}

int SummaryReadout::neededWidth (bool withStateWord) const
{
    const auto drive = std::max (overlay.maxDriveDb(), overlay.getModel().getLatestSample().value1);
    const auto lines = juce::StringArray::fromLines (AdaptTimelineModel::summaryText (false, drive, {}, {}));
    auto widest = widthAtTheFloor (lines[lines.size() - 1]);
    if (withStateWord)
        widest = std::max ({ widest, widthAtTheFloor (overlay.analyzingText()), widthAtTheFloor (overlay.holdText()) });
    return (int) std::ceil (widest) + 4 + (showsGauge() ? 18 : 0);
}

void SummaryReadout::paint (juce::Graphics& g)
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    const auto& model = overlay.getModel();
    const auto w = getWidth(), h = getHeight();
    const auto withGauge = showsGauge();
    auto textWidth = std::max (0, w - 4);
    if (withGauge)
        textWidth = std::max (0, textWidth - 18);

    g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xF2));
    const auto drive = model.getLatestSample().value1;
    drawLinesWhole (g, AdaptTimelineModel::summaryText (model.isSessionActive(), drive, overlay.analyzingText(), overlay.holdText()), textWidth, h);

    if (! withGauge)
        return;
    const auto gx = (float) (std::max (0, w - 6) - 2);
    const auto G = (float) std::max (0, h - 10);
    g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0x8C));
    g.fillRect (gx, 5.0f, 1.0f, G);
    const auto y = AdaptTimelineModel::gaugeDotY (drive, overlay.maxDriveDb(), h);
    g.setColour (AT::TRACE_DRIVE);
    g.fillEllipse (gx - 3.0f, y - 3.0f, 6.0f, 6.0f);
    g.setColour (TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
    g.drawEllipse (gx - 3.0f, y - 3.0f, 6.0f, 6.0f, 1.0f);
}
