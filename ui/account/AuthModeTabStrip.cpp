/*
 * Draws a row of equal-width tabs and turns pointer positions into tab indexes. tabAt does the
 * mapping for both hovering and releasing, and paint divides the width the same way, so what is
 * drawn and what reacts stay in step. A release changes the active tab and then calls
 * onModeChanged, while setActiveIndex changes it silently, so the owner can mirror its own state
 * without being called back.
 */
#include "ui/account/AuthModeTabStrip.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace C = TemplateConstantsV2;
}

AuthModeTabStrip::AuthModeTabStrip() = default;

AuthModeTabStrip::~AuthModeTabStrip()
{
    for (int i = icons.size(); --i >= 0;)
        icons.remove (i);
}

void AuthModeTabStrip::setLabels (const juce::StringArray& newLabels)
{
    labels = newLabels;
    repaint();
}

void AuthModeTabStrip::setTabIcon (int index, std::unique_ptr<juce::Drawable> icon)
{
    if (index < 0)
        return;
    // The slots up to index are filled with nulls first, because OwnedArray::set appends when the
    // index is past the end: an icon for tab 2 on an empty array would land at 0.
    while (icons.size() <= index)
        icons.add (nullptr);
    icons.set (index, icon.release(), true);
    repaint();
}

void AuthModeTabStrip::setActiveIndex (int index)
{
    activeIndex = index;
    repaint();
}

int AuthModeTabStrip::tabAt (int x) const
{
    const auto n = labels.size();
    if (n == 0 || getWidth() < 1)
        return -1;
    // With 3 labels over 300 pixels, x = 150 gives 450 / 300 = 1, and x = 300 gives 3, which is
    // clamped to 2.
    return juce::jlimit (0, n - 1, n * x / getWidth());
}

void AuthModeTabStrip::mouseMove (const juce::MouseEvent& e)
{
    const auto index = tabAt (e.x);
    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void AuthModeTabStrip::mouseExit (const juce::MouseEvent&)
{
    if (hoveredIndex != -1)
    {
        hoveredIndex = -1;
        repaint();
    }
}

void AuthModeTabStrip::mouseUp (const juce::MouseEvent& e)
{
    // tabAt clamps, so a release outside the strip would otherwise select one of the end tabs.
    if (e.x < 0 || e.y < 0 || e.x >= getWidth() || e.y >= getHeight() || labels.isEmpty() || getWidth() <= 0)
        return;

    const auto index = tabAt (e.x);
    if (index == activeIndex)
        return;

    // Set before the callback, so an owner that asks for the active index there gets the new one.
    activeIndex = index;
    repaint();
    if (onModeChanged)
        onModeChanged (index);
}

void AuthModeTabStrip::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    g.setColour (C::Auth::PILL_EDITOR_BG.withAlpha ((juce::uint8) 102));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, H * 0.5f);
    g.setColour (C::Auth::PILL_EDITOR_OUTLINE);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, W - 1.0f), juce::jmax (0.0f, H - 1.0f), H * 0.5f, 1.0f);

    const auto n = labels.size();
    if (n == 0)
        return;

    const auto s = W / (float) n;
    const juce::Font font (13.0f, juce::Font::bold);
    g.setFont (font);

    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) i * s;
        const juce::Rectangle<float> cell (x + 3.0f, 3.0f, juce::jmax (0.0f, s - 6.0f), juce::jmax (0.0f, H - 6.0f));
        const auto corner = H * 0.5f - 3.0f;
        const auto active = i == activeIndex;

        if (active)
        {
            g.setColour (C::DialogOverlay::BACKGROUND);
            g.fillRoundedRectangle (cell, corner);
            const auto pink = C::CorePalette::ACCENT_PINK;
            g.setGradientFill (juce::ColourGradient (pink, x + 3.0f, 3.0f, pink.darker (0.3f), x + s - 3.0f, H - 3.0f, false));
            g.drawRoundedRectangle (cell, corner, 1.5f);
        }
        else if (i == hoveredIndex)
        {
            g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 15));
            g.fillRoundedRectangle (cell, corner);
        }

        const auto alpha = active ? 1.0f : 184.0f / 255.0f;
        g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) (active ? 255 : 184)));

        auto* icon = i < icons.size() ? icons[i] : nullptr;
        if (icon == nullptr)
        {
            const auto box = juce::Rectangle<float> (x + 6.0f, 0.0f, juce::jmax (0.0f, s - 12.0f), H).toNearestInt();
            g.drawFittedText (labels[i], box, juce::Justification::centred, 1, 0.8f);
            continue;
        }

        const auto text = labels[i] + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7"));
        const auto t = font.getStringWidthFloat (text);
        const auto m = juce::jmax (0.0f, s - 12.0f) - 18.0f;
        // The text may be squeezed to 0.8 of its width, so it gets no less than that. With s =
        // 120, m is 90: a text of 100 gets b = 90, and text, gap and icon start at x + 6.
        const auto b = juce::jmax (juce::jmin (t, m), 0.8f * t);
        const auto x0 = x + s * 0.5f - (b + 5.0f + 13.0f) * 0.5f;
        g.drawFittedText (text, juce::Rectangle<float> (x0, 0.0f, b, H).toNearestInt(), juce::Justification::centred, 1, 0.8f);
        icon->drawWithin (g, { x0 + b + 5.0f, H * 0.5f - 6.5f, 13.0f, 13.0f }, juce::RectanglePlacement::centred, alpha);
    }
}
