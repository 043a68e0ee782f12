#include "ui/widgets/HorizontalButton.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/text/FontHeightFitting.h"
#include "ui/widgets/SvgIcon.h"

namespace TC = TemplateConstantsV2;

namespace
{
juce::ColourGradient diagonal (juce::Colour first, juce::Colour second, juce::Rectangle<float> r)
{
    return { first, r.getX(), r.getY(), second, r.getRight(), r.getBottom(), false };
}
} // namespace

HorizontalButton::HorizontalButton (const juce::String& name)
    : juce::Button (name), offText (name), onText (name)
{
    setClickingTogglesState (true);
    setBufferedToImage (true);
}

HorizontalButton::~HorizontalButton() = default;

void HorizontalButton::setStateTexts (const juce::String& newOffText, const juce::String& newOnText)
{
    offText = newOffText;
    onText = newOnText;
    applyStateText();
}

void HorizontalButton::updateButtonText()
{
    applyStateText();
}

void HorizontalButton::applyStateText()
{
    const auto& wanted = getToggleState() ? onText : offText;

    if (wanted != getButtonText())
        setButtonText (wanted);
}

void HorizontalButton::setToggleState (bool on, juce::NotificationType notification)
{
    juce::Button::setToggleState (on, notification);
    applyStateText();
    repaint();
}

void HorizontalButton::setSelected (bool on)
{
    juce::Button::setToggleState (on, juce::dontSendNotification);
    applyStateText();
    repaint();
}

void HorizontalButton::setMainIconFromSvg (const juce::String& svgText)
{
    iconText = svgText;
    icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Text::PRIMARY);
    repaint();
}

void HorizontalButton::refreshThemeColours()
{
    icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Text::PRIMARY);
    repaint();
}

void HorizontalButton::setFontHeight (float height)
{
    if (juce::approximatelyEqual (height, fontHeight))
        return;

    fontHeight = height;
    repaint();
}

void HorizontalButton::setSubtleStyle (bool subtle) { subtleStyle = subtle; repaint(); }
void HorizontalButton::setAccentTextStyle (bool accentText) { accentTextStyle = accentText; repaint(); }

void HorizontalButton::setUnderlineIndicator (bool underline)
{
    if (underline == underlineIndicator)
        return;

    underlineIndicator = underline;
    repaint();
}

void HorizontalButton::setPulsing (bool shouldPulse)
{
    if (shouldPulse == pulsing)
        return;

    pulsing = shouldPulse;
    pulsePhase = 0.0f;

    if (pulsing)
    {
        if (pulseTicker == nullptr)
            pulseTicker = std::make_unique<Tick> (*this, [this] { stepPulse(); });

        pulseTicker->start (pulsePeriodMs);
    }
    else
    {
        if (pulseTicker != nullptr)
            pulseTicker->stop();

        repaint();
    }
}

void HorizontalButton::stepPulse()
{
    if (pulsePause > 0)
    {
        --pulsePause;
        return;
    }

    pulsePhase += 0.02f;

    if (pulsePhase >= 1.0f)
    {
        pulsePhase = 0.0f;
        pulsePause = 120;
    }

    repaint();
}

int HorizontalButton::widthToShowLabel() const
{
    const auto label = getButtonText();
    const auto fitted = fitFontHeight (label, fontHeight, 0.0f);
    const auto iconRoom = icon != nullptr ? fontHeight + 6.0f : 0.0f;
    return (int) std::ceil (juce::Font (fitted, juce::Font::bold).getStringWidthFloat (label) + labelMargin + iconRoom);
}

juce::Rectangle<float> HorizontalButton::getPillArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (underlineIndicator && h - 6.0f > 1.0f)
        return { 0.0f, 0.0f, w, h - 6.0f };

    return { 0.0f, 0.0f, w, h };
}

juce::Rectangle<float> HorizontalButton::getUnderlineBarArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto inset = std::max (0.15f * w, 6.0f);
    const auto barHeight = std::min (h, 2.0f);
    return { inset, h - barHeight, std::max (w - 2.0f * inset, 0.0f), barHeight };
}

juce::Colour HorizontalButton::getLabelColour() const
{
    const auto on = getToggleState();

    if (accentTextStyle)
        return on ? TC::Button::TEXT_NORMAL : TC::Button::TEXT_PINK;

    return on && subtleStyle ? TC::Button::TEXT_PINK : TC::Button::TEXT_NORMAL;
}

void HorizontalButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintPill (g, getPillArea(), highlighted, down);

    if (underlineIndicator && getToggleState())
    {
        g.setColour (TC::CorePalette::ACCENT_PINK);
        g.fillRoundedRectangle (getUnderlineBarArea(), 1.0f);
    }
}

void HorizontalButton::paintPill (juce::Graphics& g, juce::Rectangle<float> r, bool highlighted, bool down)
{
    const auto on = getToggleState();
    const auto enabled = isEnabled();
    const auto hovered = highlighted && enabled;
    const auto radius = r.getHeight() / 2.0f;
    const auto inner = juce::Rectangle<float> (r.getX() + 0.7f, r.getY() + 0.7f,
                                               std::max (r.getWidth() - 1.4f, 0.0f), std::max (r.getHeight() - 1.4f, 0.0f));
    const auto opacity = ! enabled ? 0.5f : (down ? 0.8f : 1.0f);
    const auto layered = opacity < 1.0f;

    if (layered)
    {
        g.saveState();
        g.reduceClipRegion (r.getSmallestIntegerContainer());
        g.beginTransparencyLayer (opacity);
    }

    g.setColour (TC::Button::DARK_FILL);
    g.fillRoundedRectangle (inner, radius);

    if (pulsing && ! on)
    {
        const auto p = pulsePhase;
        const auto barWidth = (r.getWidth() - 2.8f) * p;

        if (barWidth > 0.0f)
        {
            const juce::Rectangle<float> bar (r.getX() + r.getWidth() / 2.0f - barWidth / 2.0f, r.getY() + 1.4f,
                                              barWidth, r.getHeight() - 2.8f);
            const auto alpha = (1.0f - p) * 0.7f;
            g.setGradientFill (diagonal (TC::Button::PINK_GRADIENT_1.withAlpha (alpha),
                                         TC::Button::PINK_GRADIENT_2.withAlpha (alpha), bar));
            g.fillRoundedRectangle (bar, 0.8f * radius);
        }
    }

    if (accentTextStyle)
    {
        g.setColour (TC::Button::DARK_FILL);
        g.fillRoundedRectangle (inner, radius);
    }
    else if (on && ! subtleStyle)
    {
        g.setGradientFill (diagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, r));
        g.fillRoundedRectangle (inner, radius);
    }
    else if (! on && hovered && ! subtleStyle)
    {
        g.setGradientFill (diagonal (TC::Button::HOVER_FILL_1, TC::Button::HOVER_FILL_2, r));
        g.fillRoundedRectangle (inner, radius);
    }

    g.setGradientFill (on ? diagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, r)
                          : diagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, r));
    g.drawRoundedRectangle (inner, radius, 1.4f);

    const auto labelColour = getLabelColour();
    const auto buttonText = getButtonText();
    // A label too wide for the pill takes a smaller face, as the graph buttons' do, before it is cut.
    const auto iconRoom = icon != nullptr ? std::min (0.64f * r.getHeight(), fontHeight + 2.0f) + 4.0f : 0.0f;
    const juce::Font font (fitFontHeight (buttonText, fontHeight, r.getWidth() - labelMargin - iconRoom), juce::Font::bold);
    g.setFont (font);
    g.setColour (labelColour);

    if (icon == nullptr)
    {
        g.drawText (buttonText, r.toNearestInt(), juce::Justification::centred, true);
    }
    else
    {
        const auto copy = Theme::SvgIcon::createRetintedCopy (icon.get(), labelColour);
        const auto size = std::min (0.64f * r.getHeight(), fontHeight + 2.0f);
        const auto textWidth = buttonText.isEmpty() ? 0.0f : font.getStringWidthFloat (buttonText);
        const auto left = buttonText.isEmpty() ? r.getCentreX() - size / 2.0f
                                         : r.getCentreX() - (size + 4.0f + textWidth) / 2.0f;

        if (size > 0.0f && copy != nullptr)
            copy->drawWithin (g, { left, r.getCentreY() - size / 2.0f, size, size }, juce::RectanglePlacement::centred, 1.0f);

        if (buttonText.isNotEmpty())
        {
            g.setColour (labelColour);
            g.drawText (buttonText, juce::Rectangle<float> (left + size + 4.0f, r.getY(), textWidth + 4.0f, r.getHeight()).toNearestInt(),
                        juce::Justification::centredLeft, true);
        }
    }

    if (layered)
    {
        g.endTransparencyLayer();
        g.restoreState();
    }
}
