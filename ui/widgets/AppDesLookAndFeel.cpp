/*
 * Draws the plugin's controls in one palette. The constructor sets the colours that stock JUCE
 * drawing looks up by id, while the draw methods paint scrollbars, toggles and sliders themselves,
 * mostly with palette constants. Two facts about a linear slider come from outside the draw call:
 * a property set by fillFromZero chooses where the filled part begins, and the names of the
 * slider's ancestors choose its proportions. Nothing is cached between paints.
 */
#include "ui/widgets/AppDesLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/FocusOnlyCaret.h"

namespace TC = TemplateConstantsV2;

namespace
{
// Kept in the slider's own property set, so any juce::Slider can be marked without a subclass.
// Drawing tests for the key's presence, not its value.
const juce::Identifier fillsFromZeroProperty { "appDesFillsFromZero" };
} // namespace

AppDesLookAndFeel::AppDesLookAndFeel()
{
    const auto overlay = TC::DialogOverlay::BACKGROUND;

    // The alpha is given as a byte: 0x4C is 76 of 255, about 30 percent.
    setColour (juce::PopupMenu::backgroundColourId, overlay.withAlpha ((juce::uint8) 0x4C));
    setColour (juce::PopupMenu::textColourId, TC::Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::VSDataViz::POPUP_HIGHLIGHT_BG);
    setColour (juce::PopupMenu::highlightedTextColourId, TC::Text::PRIMARY);
    setColour (juce::PopupMenu::headerTextColourId, TC::CorePalette::ACCENT_PINK);
    setColour (juce::ComboBox::backgroundColourId, overlay.withAlpha ((juce::uint8) 0x4C));
    setColour (juce::ComboBox::textColourId, TC::Text::PRIMARY);
    setColour (juce::ComboBox::outlineColourId, TC::CorePalette::TRACK_GRAY);
    setColour (juce::ComboBox::buttonColourId, TC::CorePalette::ACCENT_PINK);
    setColour (juce::ComboBox::arrowColourId, TC::Text::PRIMARY);
    setColour (juce::ComboBox::focusedOutlineColourId, TC::CorePalette::ACCENT_PINK);
    setColour (juce::ScrollBar::thumbColourId, TC::Text::PRIMARY.withAlpha ((juce::uint8) 0x4C));
    setColour (juce::ScrollBar::trackColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::TooltipWindow::textColourId, TC::Text::PRIMARY);
    setColour (juce::TooltipWindow::backgroundColourId, overlay.withAlpha ((juce::uint8) 0xCF));
    setColour (juce::TooltipWindow::outlineColourId, TC::CorePalette::ACCENT_PINK);
}

AppDesLookAndFeel::~AppDesLookAndFeel() = default;

juce::CaretComponent* AppDesLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // JUCE's caller takes ownership of the returned caret.
    return new FocusOnlyCaret (keyFocusOwner);
}

void AppDesLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto thickness = (float) (isScrollbarVertical ? width : height);

    // A thumb this long means the content nearly fits; it would only be noise.
    g.setColour (thumbSize <= 150 ? TC::CorePalette::ACCENT_PINK : TC::Button::TRANSPARENT_BG);
    // A radius of half the bar's thickness gives the thumb round ends. At a size of 150 it is
    // still pink; at 151 it takes the transparent colour.
    g.fillRoundedRectangle (thumb.toFloat(), thickness / 2.0f);
}

juce::Font AppDesLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return buttonFont;
}

void AppDesLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // The tick box and the text share this size: a button 16 high gives 12, and one 24 high would
    // give 18 but is held at 15.
    const auto fontSize = std::min (0.75f * (float) button.getHeight(), 15.0f);

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - fontSize) / 2.0f, fontSize, fontSize,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (fontSize);

    auto textArea = button.getLocalBounds();
    // At size 15 this takes 25 from the left: the box covers 4 to 19, which leaves a gap of 6
    // before the text. The minimum keeps a narrow button from giving up more than it has.
    textArea.removeFromLeft (std::min (textArea.getWidth(), juce::roundToInt (fontSize) + 10));
    textArea.removeFromRight (std::min (textArea.getWidth(), 2));
    g.drawFittedText (button.getButtonText(), textArea, juce::Justification::centredLeft, 10);
}

void AppDesLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                     bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    if (! ticked)
    {
        g.setColour (TC::VSDataViz::SLIDER_TRACK_GRAY);
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        return;
    }

    g.setColour (TC::CorePalette::ACCENT_PINK);
    g.drawRoundedRectangle (box, 3.0f, 1.5f);

    // A 15 x 15 box leaves 11 x 9 for the tick.
    const juce::Rectangle<float> inner (x + 2.0f, y + 3.0f, std::max (w - 4.0f, 0.0f), std::max (h - 6.0f, 0.0f));

    // A box no wider than 4 or no higher than 6 has no room inside, and the tick could not be
    // scaled to fit it.
    if (inner.isEmpty())
        return;

    const auto tick = getTickShape (0.75f);
    g.fillPath (tick, tick.getTransformToScaleToFit (inner, false));
}

void AppDesLookAndFeel::fillFromZero (juce::Slider& slider)
{
    slider.getProperties().set (fillsFromZeroProperty, true);
}

// Searches the whole parent chain by component name, case-sensitively. An ancestor whose name also
// contains "Pass" does not count, but the search goes on above it. Renaming a panel can therefore
// change how its sliders look.
bool AppDesLookAndFeel::isControlPanelSlider (const juce::Component& slider)
{
    for (auto* ancestor = slider.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        const auto& name = ancestor->getName();

        if (name.contains ("Control") && ! name.contains ("Pass"))
            return true;
    }

    return false;
}

void AppDesLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto controlPanel = isControlPanelSlider (slider);
    const auto trackFactor = controlPanel ? 0.6f : 0.3f;
    const auto trackCap = controlPanel ? 8.0f : 4.0f;
    const auto thumbDiameter = controlPanel ? 12.0f : 8.0f;
    const auto horizontal = slider.isHorizontal();

    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    // A vertical track starts at the bottom, because y grows downwards while the value grows
    // upwards.
    const auto start = horizontal ? juce::Point<float> (fx, fy + fh / 2.0f) : juce::Point<float> (fx + fw / 2.0f, fy + fh);
    const auto end = horizontal ? juce::Point<float> (fx + fw, fy + fh / 2.0f) : juce::Point<float> (fx + fw / 2.0f, fy);
    // For a track area 10 across this gives 6 in a control panel and 3 elsewhere; at 20 across the
    // caps of 8 and 4 apply.
    const auto trackWidth = std::min (trackFactor * (horizontal ? fh : fw), trackCap);

    const auto strokeLine = [&g] (juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.strokePath (line, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded });
    };

    g.setColour (TC::VSDataViz::SLIDER_TRACK_GRAY.withAlpha ((juce::uint8) 0x66));
    strokeLine (start, end, trackWidth);

    const auto thumbPoint = horizontal ? juce::Point<float> (sliderPos, fy + fh / 2.0f)
                                       : juce::Point<float> (fx + fw / 2.0f, sliderPos);

    if (slider.isEnabled())
    {
        g.setColour (TC::CorePalette::ACCENT_PINK);
        // Zero must lie strictly inside the range. A marked slider from 0 to 10 is filled from its
        // start like an unmarked one.
        if (slider.getProperties().contains (fillsFromZeroProperty) && slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
        {
            // At zero the track stays empty: no dot under the thumb either.
            const auto zero = (float) slider.valueToProportionOfLength (0.0);
            // With an unskewed range of -12 to 12, zero is 0.5 and the fill begins mid-track.
            // Vertically the proportion counts from the bottom, hence 1 - zero.
            const auto origin = horizontal ? juce::Point<float> (fx + zero * fw, start.y) : juce::Point<float> (start.x, fy + (1.0f - zero) * fh);
            if (origin.getDistanceFrom (thumbPoint) >= 0.5f)
                strokeLine (origin, thumbPoint, 0.8f * trackWidth);
        }
        else
            strokeLine (start, thumbPoint, 0.8f * trackWidth);
    }

    g.setColour (TC::CorePalette::TRACK_GRAY.withAlpha ((juce::uint8) 0x99));

    // Five marks, both ends included: a track from x = 10 to 210 gets them at 10, 60, 110, 160 and
    // 210.
    for (int k = 0; k <= 4; ++k)
    {
        const auto t = (float) k / 4.0f;
        const auto mark = horizontal ? juce::Rectangle<float> (start.x + t * (end.x - start.x), start.y + 8.0f, 1.2f, 6.0f)
                                     : juce::Rectangle<float> (start.x + 8.0f, start.y + t * (end.y - start.y), 6.0f, 1.2f);
        g.fillRoundedRectangle (mark, 0.5f);
    }

    // The thumb sits 10 to the side of the track, over the marks, and its place along the track
    // still follows the value.
    const auto thumbCentre = horizontal ? thumbPoint.translated (0.0f, 10.0f) : thumbPoint.translated (10.0f, 0.0f);
    const auto thumb = juce::Rectangle<float> (thumbDiameter, thumbDiameter).withCentre (thumbCentre);
    // The pink centre is 6 across in a 12 thumb and 2 in an 8 thumb.
    const auto innerSize = std::max (thumbDiameter - 6.0f, 0.0f);

    g.setColour (TC::VSDataViz::SLIDER_THUMB_FILL);
    g.fillEllipse (thumb);
    g.setColour (TC::VSDataViz::SLIDER_THUMB_OUTLINE);
    g.drawEllipse (thumb, 1.2f);
    g.setColour (TC::CorePalette::ACCENT_PINK);
    g.fillEllipse (juce::Rectangle<float> (innerSize, innerSize).withCentre (thumbCentre));
}

void AppDesLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The margin is at most half of each side, so a small knob shrinks to an empty area and never
    // to a negative one.
    const auto area = juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height)
                          .reduced (std::min (10.0f, (float) width / 2.0f), std::min (10.0f, (float) height / 2.0f));
    const auto centre = area.getCentre();
    // A 100 x 100 knob has an area of 80 x 80 and a radius of about 30.8.
    const auto radius = std::min (area.getWidth(), area.getHeight()) / 2.6f;
    // sliderPos is a proportion from 0 to 1, so 0.5 points halfway between the two end angles.
    const auto toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (TC::CorePalette::TRACK_GRAY.withAlpha ((juce::uint8) 0x4C));
    g.strokePath (track, { 7.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    // A disabled knob shows its empty track alone, without the value arc or the dot.
    if (! slider.isEnabled())
        return;

    juce::Path value;
    value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, toAngle, true);
    g.setColour (TC::CorePalette::ACCENT_PINK);
    // One unit thinner than the track, so 0.5 of the track shows along each edge.
    g.strokePath (value, { 6.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    // Angles run clockwise from the top here as in addCentredArc, which puts the dot at the arc's
    // end.
    const auto dot = centre.getPointOnCircumference (radius, toAngle);
    g.setColour (TC::CorePalette::NEAR_BLACK);
    g.fillEllipse (juce::Rectangle<float> (3.5f, 3.5f).withCentre (dot));
}
