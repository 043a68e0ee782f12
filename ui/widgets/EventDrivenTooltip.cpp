#include "ui/widgets/EventDrivenTooltip.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

namespace
{
constexpr float fontHeight = 14.0f;
constexpr int maxTextWidth = 376;

float brightness (juce::Colour c) noexcept
{
    return (float) std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) / 255.0f;
}
} // namespace

EventDrivenTooltip::EventDrivenTooltip()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlwaysOnTop (true);
}

EventDrivenTooltip::~EventDrivenTooltip()
{
    if (auto* root = attachedComponent.get())
        detachFromComponent (root);
}

void EventDrivenTooltip::attachToComponent (juce::Component* root)
{
    if (root == nullptr)
        return;

    attachedComponent = root;
    root->removeMouseListener (&mouseListener);
    root->addMouseListener (&mouseListener, true);
}

void EventDrivenTooltip::detachFromComponent (juce::Component* root)
{
    if (root != nullptr)
        root->removeMouseListener (&mouseListener);

    attachedComponent = nullptr;
    hideAndClear();
}

void EventDrivenTooltip::hideWindow()
{
    if (! showing)
        return;

    setVisible (false);
    removeFromDesktop();
    showing = false;
    showDelay.stop();
}

void EventDrivenTooltip::hideAndClear()
{
    hideWindow();
    tooltipText.clear();
    targetComponent = nullptr;
    hoveredComponent = nullptr;
}

void EventDrivenTooltip::arm()
{
    showDelay.start (std::max (1, showDelayMs));
}

juce::String EventDrivenTooltip::getTooltipForComponent (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
            if (auto tip = client->getTooltip(); tip.isNotEmpty())
                return tip;

    return {};
}

juce::Colour EventDrivenTooltip::getTooltipTextColour()
{
    const auto body = brightness (TC::VSDialog::TOOLTIP_BG);
    const auto contrast = body < 0.5f ? juce::Colours::white : juce::Colours::black;
    const auto primary = TC::Text::PRIMARY;

    if (std::abs (brightness (primary) - body) >= std::abs (brightness (contrast) - body))
        return primary;

    return contrast.withAlpha (primary.getAlpha());
}

juce::Rectangle<int> EventDrivenTooltip::measureWindow (const juce::String& text)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, juce::Font (fontHeight, juce::Font::plain), getTooltipTextColour());

    juce::TextLayout layout;
    layout.createLayout (attributed, (float) maxTextWidth);

    auto textWidth = std::min ((int) layout.getWidth(), maxTextWidth);

    if (textWidth <= 76)
        textWidth = 76;

    auto textHeight = (int) layout.getHeight();

    if (textHeight < 7)
        textHeight = 6;

    return { textWidth + 24, textHeight + 24 };
}

juce::Point<int> EventDrivenTooltip::placeWindow (juce::Rectangle<int> target, juce::Rectangle<int> window, juce::Rectangle<int> root)
{
    const auto bw = window.getWidth(), bh = window.getHeight();
    auto x = target.getX() + (target.getWidth() - bw) / 2;
    auto y = target.getBottom() + 5;

    if (root.getWidth() > 0 && root.getHeight() > 0)
    {
        if (x < root.getX())
            x = root.getX() + 5;
        else if (x + bw > root.getRight())
            x = root.getRight() - bw - 5;

        if (y + bh > root.getBottom())
        {
            y = target.getY() - bh - 5;

            if (y < root.getY())
                y = root.getY() + 5;
        }
        else if (y < root.getY())
        {
            y = root.getY() + 5;
        }
    }

    return { x, y };
}

void EventDrivenTooltip::showTooltip (const juce::String& text, juce::Component* target)
{
    if (target == nullptr || text.isEmpty())
        return;

    tooltipText = text;
    targetComponent = target;

    const auto size = measureWindow (text);
    juce::Rectangle<int> rootArea;

    if (auto* root = attachedComponent.get())
        rootArea = root->getTopLevelComponent()->getScreenBounds();

    const auto position = placeWindow (target->getScreenBounds(), size, rootArea);

    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
    setBounds (position.x, position.y, size.getWidth(), size.getHeight());
    setVisible (true);
    showing = true;
    repaint();
}

void EventDrivenTooltip::showIfStillWanted()
{
    if (tooltipText.isEmpty() || targetComponent == nullptr)
        return;

    showTooltip (tooltipText, targetComponent.get());
}

void EventDrivenTooltip::mouseDown (const juce::MouseEvent&)
{
    hideAndClear();
}

void EventDrivenTooltip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (TC::DialogOverlay::BACKGROUND.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (2.0f, 2.0f, w, h, 6.0f);
    g.setColour (TC::VSDialog::TOOLTIP_BG);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (TC::CorePalette::ACCENT_PINK);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 6.0f, 1.0f);

    g.setColour (getTooltipTextColour());
    g.setFont (juce::Font (fontHeight, juce::Font::plain));
    g.drawFittedText (tooltipText, 8, 8, std::max (0, getWidth() - 16), std::max (0, getHeight() - 16),
                      juce::Justification::centredLeft, (getHeight() - 16) / 14, 1.0f);
}

// A control also loses the pointer when what its click opened passes over it while the pointer rests; only
// the pointer itself outside the control lets its tooltip come again.
void EventDrivenTooltip::forgetPressOnceThePointerIsOff (const juce::MouseEvent& e)
{
    if (auto* pressed = pressedComponent.get())
        if (! pressed->getScreenBounds().contains (e.getScreenPosition()))
            pressedComponent = nullptr;
}

void EventDrivenTooltip::TooltipMouseListener::mouseMove (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    owner.forgetPressOnceThePointerIsOff (e);

    if (c == nullptr || owner.pressedComponent.get() == c)
        return;

    const auto tip = getTooltipForComponent (c);

    if (tip.isEmpty())
    {
        owner.hideAndClear();
        return;
    }

    if (tip != owner.tooltipText || owner.targetComponent.get() != c)
    {
        owner.tooltipText = tip;
        owner.targetComponent = c;
        owner.hoveredComponent = c;

        if (owner.showing)
            owner.showTooltip (owner.tooltipText, c);
        else
            owner.arm();
    }
}

void EventDrivenTooltip::TooltipMouseListener::mouseEnter (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    owner.forgetPressOnceThePointerIsOff (e);

    if (c == nullptr || owner.hoveredComponent.get() == c || owner.pressedComponent.get() == c)
        return;

    owner.hoveredComponent = c;
    const auto tip = getTooltipForComponent (c);

    if (tip.isEmpty())
    {
        owner.hideAndClear();
        return;
    }

    owner.tooltipText = tip;
    owner.targetComponent = c;
    owner.arm();
}

void EventDrivenTooltip::TooltipMouseListener::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == nullptr)
        return;

    owner.forgetPressOnceThePointerIsOff (e);
    owner.hideAndClear();
}

void EventDrivenTooltip::TooltipMouseListener::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == nullptr)
        return;

    owner.hideAndClear();
    owner.pressedComponent = e.eventComponent;
}
