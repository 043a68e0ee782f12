#include "ui/visualisation/waveform/SummaryReadout.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/waveform/AdaptTimelineModel.h"

#include <algorithm>

void SummaryReadout::paint (juce::Graphics& g)
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    const auto& model = overlay.getModel();
    const auto w = getWidth(), h = getHeight();
    const auto withGauge = model.isAnalysisComplete() && model.isCollapsed();
    auto textWidth = std::max (0, w - 4);
    if (withGauge)
        textWidth = std::max (0, textWidth - 18);

    g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xF2));
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    const auto drive = model.getLatestSample().value1;
    g.drawFittedText (AdaptTimelineModel::summaryText (model.isSessionActive(), drive, overlay.analyzingText(), overlay.holdText()), 2, 0,
                      textWidth, h, juce::Justification::centredLeft, 2, 0.0f);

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
