#include "ui/widgets/HorizontalButtonWDualToggle.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/widgets/SvgIcon.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{
juce::ColourGradient dualToggleDiagonal (juce::Colour first, juce::Colour second, juce::Rectangle<float> r)
{
    return { first, r.getX(), r.getY(), second, r.getRight(), r.getBottom(), false };
}

bool insideArea (juce::Rectangle<float> area, juce::Point<float> p) noexcept
{
    return p.x >= area.getX() && p.y >= area.getY() && p.x < area.getRight() && p.y < area.getBottom();
}
} // namespace

HorizontalButtonWDualToggle::HorizontalButtonWDualToggle (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
    setBufferedToImage (true);

    upArrow.svgText = WidgetIcons::makeSvg (WidgetIcons::arrowUpPath);
    downArrow.svgText = WidgetIcons::makeSvg (WidgetIcons::arrowDownPath, "M0 0h24v24H0V0z");
    menuToggle.svgText = WidgetIcons::makeSvg (WidgetIcons::chevronDownPath);
    productStateSvgTexts[Copy] = WidgetIcons::makeSvg (WidgetIcons::copyPath);
    productStateSvgTexts[Undo] = WidgetIcons::makeSvg (WidgetIcons::undoPath);
    productStateSvgTexts[Redo] = WidgetIcons::makeSvg (WidgetIcons::redoPath);

    refreshThemeColours();
}

HorizontalButtonWDualToggle::~HorizontalButtonWDualToggle()
{
    scrollTick.stop();
}

void HorizontalButtonWDualToggle::setSlotHasState (int slot, bool hasState)
{
    if (juce::isPositiveAndBelow (slot, (int) slotHasState.size()))
        slotHasState[(size_t) slot] = hasState;

    repaint();
}

void HorizontalButtonWDualToggle::setToggleOn (HotToggle& toggle, bool on)
{
    if (toggle.on == on)
        return;

    toggle.on = on;
    repaint();
}

void HorizontalButtonWDualToggle::refreshThemeColours()
{
    for (auto* toggle : { &upArrow, &downArrow, &menuToggle })
        toggle->icon = Theme::SvgIcon::createTintedDrawableFromSvg (toggle->svgText, TC::Text::PRIMARY);

    for (size_t i = 0; i < productStateIcons.size(); ++i)
        productStateIcons[i] = Theme::SvgIcon::createTintedDrawableFromSvg (productStateSvgTexts[i], TC::Text::PRIMARY);

    repaint();
}

juce::Point<float> HorizontalButtonWDualToggle::pointerPosition() const
{
    return getMouseXYRelative().toFloat();
}

void HorizontalButtonWDualToggle::synchroniseLabel()
{
    const auto buttonText = getButtonText();

    if (buttonText == cachedText && juce::approximatelyEqual (labelFontHeight, cachedFontHeight))
        return;

    if (! juce::approximatelyEqual (labelFontHeight, cachedFontHeight))
    {
        cachedFontHeight = labelFontHeight;
        labelFont = juce::Font (labelFontHeight, juce::Font::bold);
    }

    cachedText = buttonText;
    displayText = LocaleCase::toUpper (buttonText);
    marquee.measure (labelFont, displayText);
    marquee.setScrolling (marquee.overflows (labelArea.getWidth()));
}

void HorizontalButtonWDualToggle::updateLayout()
{
    synchroniseLabel();

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto cy = h * 0.5f;
    auto left = 4.0f;

    if (menuToggle.visible)
    {
        menuToggle.area = { 4.0f, cy - 10.0f, 20.0f, 20.0f };
        left = 24.0f;
    }

    auto labelStart = left;

    if (upArrow.visible && downArrow.visible)
    {
        upArrow.area = { left, cy - 12.0f, 16.0f, 24.0f };
        downArrow.area = { left + 16.0f, cy - 12.0f, 16.0f, 24.0f };
        labelStart = left + 37.0f;
    }
    else if (upArrow.visible || downArrow.visible)
    {
        (upArrow.visible ? upArrow : downArrow).area = { left, cy - 12.0f, 16.0f, 24.0f };
        labelStart = left + 21.0f;
    }

    auto right = w - 5.0f;

    if (productStateButtonsVisible)
    {
        for (auto b : { Redo, Undo, Copy })
        {
            productStateAreas[(size_t) b] = { right - 16.0f, cy - 12.0f, 16.0f, 24.0f };
            right -= 19.0f;
        }

        for (auto b : { SlotD, SlotC, SlotB, SlotA })
        {
            productStateAreas[(size_t) b] = { right - 16.0f, cy - 12.0f, 16.0f, 24.0f };
            right -= 16.0f;
        }
    }

    labelArea = { juce::roundToInt (labelStart), 0, juce::roundToInt (right - labelStart), juce::roundToInt (h) };
    marquee.setScrolling (marquee.overflows (labelArea.getWidth()));
    updateScrollTick();
}

void HorizontalButtonWDualToggle::updateScrollTick()
{
    if (marquee.scrolling && isShowing())
    {
        if (! scrollTick.isRunning())
            scrollTick.start (marquee.periodMs());
    }
    else if (scrollTick.isRunning())
    {
        scrollTick.stop();
    }
}

int HorizontalButtonWDualToggle::findHotArea (juce::Point<float> p) const
{
    if (menuToggle.visible && insideArea (menuToggle.area, p))
        return menuArea;

    if (upArrow.visible && insideArea (upArrow.area, p))
        return upArea;

    if (downArrow.visible && insideArea (downArrow.area, p))
        return downArea;

    if (productStateButtonsVisible)
        for (int b = 0; b < numProductStateButtons; ++b)
            if (insideArea (productStateAreas[(size_t) b], p))
                return productStateAreaBase + b;

    return noArea;
}

bool HorizontalButtonWDualToggle::hitTest (int x, int y)
{
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

void HorizontalButtonWDualToggle::mouseMove (const juce::MouseEvent& e)
{
    const auto area = findHotArea (e.position);

    if (area != hoveredArea)
    {
        hoveredArea = area;
        repaint();
    }
}

void HorizontalButtonWDualToggle::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    if (hoveredArea != noArea)
    {
        hoveredArea = noArea;
        repaint();
    }
}

void HorizontalButtonWDualToggle::mouseDown (const juce::MouseEvent& e)
{
    const auto area = findHotArea (e.position);

    if (area == noArea)
    {
        juce::Button::mouseDown (e);
        return;
    }

    if (area >= productStateAreaBase)
    {
        if (onProductStateAction)
            onProductStateAction ((ProductStateActionButton) (area - productStateAreaBase));

        return;
    }

    auto& toggle = area == menuArea ? menuToggle : (area == upArea ? upArrow : downArrow);
    auto& callback = area == menuArea ? onMenuToggle : (area == upArea ? onUpArrowToggle : onDownArrowToggle);
    toggle.on = ! toggle.on;

    if (callback)
        callback (toggle.on);

    repaint();
}

void HorizontalButtonWDualToggle::mouseUp (const juce::MouseEvent& e)
{
    if (findHotArea (e.position) == noArea)
    {
        juce::Button::mouseUp (e);
        return;
    }

    // A press of the body released over a hot area is no click, and must not leave the body drawn pressed.
    if (isDown())
        setState (buttonOver);
}

void HorizontalButtonWDualToggle::visibilityChanged()
{
    juce::Button::visibilityChanged();
    updateScrollTick();
}

void HorizontalButtonWDualToggle::parentHierarchyChanged()
{
    juce::Button::parentHierarchyChanged();
    updateScrollTick();
}

juce::String HorizontalButtonWDualToggle::getTooltip()
{
    const auto p = pointerPosition().toInt().toFloat();
    const auto pick = [&p] (bool visible, juce::Rectangle<float> area, const juce::String& tip)
    {
        return visible && tip.isNotEmpty() && insideArea (area, p);
    };

    if (pick (menuToggle.visible, menuToggle.area, menuToggleTooltip))
        return menuToggleTooltip;

    if (pick (upArrow.visible, upArrow.area, upArrowTooltip))
        return upArrowTooltip;

    if (pick (downArrow.visible, downArrow.area, downArrowTooltip))
        return downArrowTooltip;

    for (size_t b = 0; b < productStateAreas.size(); ++b)
        if (pick (productStateButtonsVisible, productStateAreas[b], productStateTooltips[b]))
            return productStateTooltips[b];

    return juce::Button::getTooltip();
}

void HorizontalButtonWDualToggle::stepScroll()
{
    if (! marquee.scrolling || ! isShowing())
    {
        scrollTick.stop();
        return;
    }

    if (marquee.advance())
        repaint (labelArea.getIntersection (getLocalBounds()));
}

void HorizontalButtonWDualToggle::drawArrowButton (juce::Graphics& g, const juce::Rectangle<float>& area, bool selected,
                                                   const juce::Drawable* icon, bool hovered, int circularBacking,
                                                   float idleInset, float activeInset, float iconOffset)
{
    juce::Graphics::ScopedSaveState saved (g);

    if (circularBacking != 0)
    {
        const auto disc = area.reduced (0.7f);
        g.setColour (TC::Button::DARK_FILL);
        g.fillEllipse (disc);

        if (selected || hovered)
        {
            g.setGradientFill (selected ? dualToggleDiagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, area)
                                        : dualToggleDiagonal (TC::Button::NESTED_HOVER_FILL_1, TC::Button::NESTED_HOVER_FILL_2, area));
            g.fillEllipse (disc);
        }

        g.setGradientFill (selected ? dualToggleDiagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, area)
                                    : dualToggleDiagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, area));
        g.drawEllipse (disc, 1.4f);
    }

    const auto active = selected || hovered;
    const auto colour = active && circularBacking == 0 ? TC::Button::TEXT_PINK : TC::Button::ICON_COLOR;
    const auto inset = active ? activeInset : idleInset;

    if (auto copy = Theme::SvgIcon::createRetintedCopy (icon, colour))
    {
        const juce::Rectangle<float> box (area.getX() + inset, area.getY() + inset + iconOffset,
                                          std::max (0.0f, area.getWidth() - 2.0f * inset),
                                          std::max (0.0f, area.getHeight() - 2.0f * inset));
        copy->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void HorizontalButtonWDualToggle::drawProductStateActionButton (juce::Graphics& g, ProductStateActionButton button,
                                                                const juce::Rectangle<float>& area, const juce::Drawable* icon,
                                                                bool hovered)
{
    if (button == Copy || button == Undo || button == Redo)
    {
        drawArrowButton (g, area, button == Copy && copyArmed, icon, hovered, 0, 0.0f, 0.0f, 0.0f);
        return;
    }

    const auto current = (int) button == currentSlot;
    drawArrowButton (g, area, current, icon, hovered, 0, 0.0f, 0.0f, 0.0f);

    const auto colour = (current || hovered) ? TC::Button::TEXT_PINK
                                             : TC::Text::PRIMARY.withAlpha ((juce::uint8) (slotHasState[(size_t) button] ? 235 : 140));
    g.setColour (colour);
    g.setFont (juce::Font (current ? 19.0f : 15.0f, juce::Font::bold));
    g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + (int) button)), area.toNearestInt(),
                juce::Justification::centred, false);
}

void HorizontalButtonWDualToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    updateLayout();

    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);
    const auto pointer = pointerPosition().toInt().toFloat();
    const auto overHot = findHotArea (pointer) != noArea;
    const auto enabled = isEnabled();
    const auto bodyHover = highlighted && enabled && ! overHot;
    const auto opacity = ! enabled ? 0.5f : ((down && ! overHot) ? 0.8f : 1.0f);
    const auto layered = opacity < 1.0f;
    const auto inner = juce::Rectangle<float> (0.7f, 0.7f, std::max (0.0f, w - 1.4f), std::max (0.0f, h - 1.4f));
    const auto on = getToggleState();

    if (layered)
    {
        g.saveState();
        g.beginTransparencyLayer (opacity);
    }

    if (on)
        g.setGradientFill (dualToggleDiagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, bounds));
    else if (bodyHover)
        g.setGradientFill (dualToggleDiagonal (TC::Button::HOVER_FILL_1, TC::Button::HOVER_FILL_2, bounds));
    else
        g.setColour (TC::Button::DARK_FILL);

    g.fillRoundedRectangle (inner, h / 2.0f);

    g.setGradientFill (on ? dualToggleDiagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, bounds)
                          : dualToggleDiagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, bounds));
    g.drawRoundedRectangle (inner, h / 2.0f, 1.4f);

    g.setFont (labelFont);
    g.setColour (labelDimmed ? TC::Button::TEXT_NORMAL.withAlpha ((juce::uint8) 140) : TC::Button::TEXT_NORMAL);
    marquee.paint (g, displayText, labelArea, juce::Justification::centredLeft);

    if (productStateButtonsVisible)
    {
        for (int b = 0; b < numProductStateButtons; ++b)
        {
            const auto& area = productStateAreas[(size_t) b];

            if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
                drawProductStateActionButton (g, (ProductStateActionButton) b, area, productStateIcons[(size_t) b].get(),
                                              highlighted && insideArea (area, pointer));
        }
    }

    if (menuToggle.visible)
        drawArrowButton (g, menuToggle.area, menuToggle.on, menuToggle.icon.get(),
                         highlighted && insideArea (menuToggle.area, pointer), 1, 4.0f, 3.0f, 0.0f);

    if (upArrow.visible)
        drawArrowButton (g, upArrow.area, upArrow.on, upArrow.icon.get(),
                         highlighted && insideArea (upArrow.area, pointer), 0, 0.0f, 0.0f, -4.0f);

    if (downArrow.visible)
        drawArrowButton (g, downArrow.area, downArrow.on, downArrow.icon.get(),
                         highlighted && insideArea (downArrow.area, pointer), 0, 0.0f, 0.0f, 4.0f);

    if (layered)
    {
        g.endTransparencyLayer();
        g.restoreState();
    }
}
