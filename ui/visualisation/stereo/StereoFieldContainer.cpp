/*
 * Lays out a view with its title and two meters, and moves the meters on a timed tick. Frames
 * reach the meters through addMeterFrame at the feeder's pace; the tick later eases the shown
 * values and asks for a repaint only if one of them changed. The subclass must call initialise
 * first, since that sets the view and starts the tick.
 */
#include "ui/visualisation/stereo/StereoFieldContainer.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <cmath>

StereoFieldContainer::StereoFieldContainer (int interval, bool wide) : intervalMs (interval), wideView (wide) {}

void StereoFieldContainer::initialise (juce::Component& view, const juce::String& title)
{
    viewComponent = &view;
    addAndMakeVisible (view);
    addAndMakeVisible (polarityDisplay);
    addAndMakeVisible (balanceDisplay);
    // The end labels and the indicator at +1 or -1 reach a few pixels past the meters' edges.
    polarityDisplay.setPaintingIsUnclipped (true);
    balanceDisplay.setPaintingIsUnclipped (true);
    addAndMakeVisible (titleLabel);
    meterTick.start (intervalMs);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
}

void StereoFieldContainer::addMeterFrame (float left, float right)
{
    // A single NaN or infinity would stay in the meters' running sums for good, because
    // subtracting it later does not restore them.
    if (! std::isfinite (left))
        left = 0.0f;
    if (! std::isfinite (right))
        right = 0.0f;
    polarityDisplay.addFrame (left, right);
    balanceDisplay.addFrame (left, right);
}

void StereoFieldContainer::updateMeters (double now)
{
    polarityDisplay.update (now);
    balanceDisplay.update (now);
}

void StereoFieldContainer::visibilityChanged()
{
    // While hidden, the meters still take frames but their shown values stand still; the first
    // step afterwards counts as at most 100 ms.
    if (isVisible())
        meterTick.start (intervalMs);
    else
        meterTick.stop();
}

void StereoFieldContainer::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (! wideView)
    {
        // The 48 is an 8 pixel gap plus the 40 wide meter; the 72 is title and gap (28), another
        // gap (8) and the lower meter (36). A 448 by 372 container gives a view of side 300, with
        // x0 = 50 and y0 = 0.
        const auto c = juce::jmax (0, juce::jmin (w - 48, h - 72));
        const auto x0 = (w - c - 48) / 2, y0 = (h - c - 72) / 2;
        if (viewComponent != nullptr)
            viewComponent->setBounds (x0, y0 + 28, c, c);
        titleLabel.setBounds (x0, y0, c, 20);
        polarityDisplay.setBounds (x0 + c + 8, y0 + 28, 40, c);
        balanceDisplay.setBounds (x0, y0 + c + 36, c, 36);
        return;
    }
    // The wide view is twice as broad as it is high, so c is its height: 648 by 372 gives a view
    // of 600 by 300.
    const auto c = juce::jmax (0, juce::jmin ((w - 48) / 2, h - 72));
    const auto x0 = (w - 2 * c - 48) / 2, y0 = (h - c - 72) / 2;
    if (viewComponent != nullptr)
        viewComponent->setBounds (x0, y0 + 28, 2 * c, c);
    titleLabel.setBounds (x0, y0, 2 * c, 20);
    polarityDisplay.setBounds (x0 + 2 * c + 8, y0 + 28, 40, c);
    balanceDisplay.setBounds (x0, y0 + c + 36, 2 * c, 36);
}

void StereoFieldContainer::refreshThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    // The cast gives null for a view that has no theme colours to refresh, and also before
    // initialise has set one.
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (viewComponent))
        themed->refreshThemeColours();
    repaint();
}

void StereoFieldContainer::stepMeters()
{
    const auto correlation = polarityDisplay.getCorrelation();
    const auto balance = balanceDisplay.getBalance();
    updateMeters (nowMs());

    // Exact comparison works because smoothing lands on the target itself once within 1e-4, so a
    // steady target stops the repaints.
    if (polarityDisplay.getCorrelation() != correlation || balanceDisplay.getBalance() != balance)
        repaintAfterTick();
}

void StereoFieldContainer::repaintMeters()
{
    // Only the indicators move; at +1 or -1 they reach a few pixels past their meters' bounds.
    repaint (polarityDisplay.takeMovedArea() + polarityDisplay.getPosition());
    // The area is in the meter's own coordinates and is shifted into the container's. Taking it
    // also clears it, and an empty area repaints nothing.
    repaint (balanceDisplay.takeMovedArea() + balanceDisplay.getPosition());
}
