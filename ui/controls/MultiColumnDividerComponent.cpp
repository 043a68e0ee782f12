#include "ui/controls/MultiColumnDividerComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

void MultiColumnDividerComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    namespace TC = TemplateConstantsV2;
    const auto barWidth = (float) std::max (w - 24, 0);
    const auto y = (float) h / 2.0f - 1.0f;
    g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, 12.0f, y, TC::CorePalette::ACCENT_PINK, 12.0f + barWidth, y, false });
    g.fillRoundedRectangle (12.0f, y, barWidth, 2.0f, 1.0f);
}
