#include "ui/widgets/SvgIcon.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace Theme::SvgIcon
{
namespace
{
void replaceSourceColours (juce::Drawable& drawable, juce::Colour tint)
{
    drawable.replaceColour (TemplateConstantsV2::Transport::ICON_SVG_SOURCE, tint);
    drawable.replaceColour (juce::Colours::white, tint);
    drawable.replaceColour (TemplateConstantsV2::Text::PRIMARY, tint);
    drawable.replaceColour (TemplateConstantsV2::Button::ICON_COLOR, tint);
}
} // namespace

std::unique_ptr<juce::Drawable> createTintedDrawableFromSvg (const juce::String& svgText, juce::Colour tint)
{
    if (svgText.isEmpty())
        return {};

    const auto element = juce::XmlDocument (svgText).getDocumentElement (false);

    if (element == nullptr)
        return {};

    auto drawable = juce::Drawable::createFromSVG (*element);

    if (drawable != nullptr)
        replaceSourceColours (*drawable, tint);

    return drawable;
}

std::unique_ptr<juce::Drawable> createRetintedCopy (const juce::Drawable* source, juce::Colour tint)
{
    if (source == nullptr)
        return {};

    auto copy = source->createCopy();

    if (copy != nullptr)
        replaceSourceColours (*copy, tint);

    return copy;
}
} // namespace Theme::SvgIcon
