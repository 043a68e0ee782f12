/*
 * Slides a host in and out at its parent's right edge and paints a captured backdrop beneath its
 * panel. show and hide lead to slideIn and slideOut, which set the shown flag and start the slide;
 * its steps come back to slideStepped, which moves the host, takes the backdrop if that is still
 * due and reports the end through onShown or onHidden. The flag follows the request and the
 * progress follows the slide, so the two can differ while it runs.
 */
#include "ui/editor/RightSlidePanelHost.h"

#include "platform/pacing/MessageThreadCall.h"

RightSlidePanelHost::RightSlidePanelHost()
{
    setCornerRadius (15.0f);
    setBorderThickness (1.4f);
    setBackgroundHidden (true);

    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setVisible (false);

    backdrop.setBlurRadius (42);
    backdrop.setCaptureScale (0.25f);
    backdrop.setSaturation (0.55f);
    backdrop.setNoiseOpacity (0.04f);
    backdrop.setTint (juce::Colours::black.withAlpha ((juce::uint8) 0x94));
    backdrop.setCornerRadius (15.0f);
    backdrop.setBorderEnabled (true);
    backdrop.setBorderThickness (1.4f);
    backdrop.setFallbackFillEnabled (true);
    backdrop.setCaptureHideTarget (this);
    backdrop.setInterceptsMouseClicks (false, false);
}

RightSlidePanelHost::~RightSlidePanelHost()
{
    slide.stop();
    onShown = nullptr;
    onHidden = nullptr;
}

// In a parent of 1000 x 700 with width 420 and inset 40, progress 1 gives x 580, y 40 and a size
// of 420 x 660; progress 0 gives x 1000, just outside the edge. A parent 300 px wide narrows the
// host to 300, and neither dimension falls below 1.
juce::Rectangle<int> RightSlidePanelHost::placement (int parentWidth, int parentHeight, int width, int inset, float progressToUse)
{
    const auto w = width <= 0 ? 1 : std::min (std::max (parentWidth, 1), width);
    const auto y = inset < 0 ? 0 : std::min (inset, parentHeight);
    const auto h = std::max (1, parentHeight - y);
    const auto x = parentWidth - (int) ((float) w * progressToUse);
    return { x, y, w, h };
}

juce::Rectangle<int> RightSlidePanelHost::placementIn (juce::Rectangle<int> parentArea) const
{
    return placement (parentArea.getWidth(), parentArea.getHeight(), panelWidth, topInset, getProgress());
}

void RightSlidePanelHost::setContent (std::unique_ptr<juce::Component> newContent)
{
    if (content != nullptr)
        removeChildComponent (content.get());

    content = std::move (newContent);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->setBounds (getLocalBounds());
    }
}

void RightSlidePanelHost::show()
{
    MessageThreadCall::run (*this, [] (RightSlidePanelHost& host) { host.slideIn(); });
}

void RightSlidePanelHost::slideIn()
{
    // Only a drawer that is wanted and fully in is left alone; a call during a slide out goes on
    // and turns it around.
    if (shown && getProgress() >= 1.0f)
        return;

    shown = true;
    setVisible (true);

    if (content != nullptr)
        content->setVisible (true);

    toFront (false);

    if (auto* parent = getParentComponent())
    {
        const auto resting = placement (parent->getWidth(), parent->getHeight(), panelWidth, topInset, 1.0f);

        if (! resting.getIntersection (parent->getLocalBounds()).isEmpty())
        {
            backdrop.setBounds (0, 0, resting.getWidth(), resting.getHeight());
            backdrop.captureBackgroundForArea (parent, resting);
        }
    }

    backdrop.setBounds (getLocalBounds());

    if (content != nullptr)
        content->setBounds (getLocalBounds());

    if (isVisible() && getProgress() >= 1.0f)
        recaptureBackdrop();

    // Cleared before the slide starts, so that its first step takes a new backdrop.
    backdropCaptured = false;
    slide.slideIn();
}

void RightSlidePanelHost::hide()
{
    MessageThreadCall::run (*this, [] (RightSlidePanelHost& host) { host.slideOut(); });
}

void RightSlidePanelHost::slideOut()
{
    if (! shown && getProgress() <= 0.0f)
        return;

    // isShown is false from here on, while the host stays visible until the slide's last step.
    shown = false;
    slide.slideOut();
}

void RightSlidePanelHost::slideStepped (bool finished)
{
    if (finished && ! slide.isSlidingIn())
        setVisible (false);

    if (auto* parent = getParentComponent())
        setBounds (placementIn (parent->getLocalBounds()));

    // The frosted backdrop is what lies under the drawer fully in, taken once as a slide in starts: taking
    // it each step painted all the editor beneath the drawer a second time every frame, to a blur in which
    // the frames' differences do not show.
    if (! backdropCaptured)
        recaptureBackdrop();
    repaint();

    // The callback is a copy, so it stays alive even if the handler replaces onShown or onHidden.
    // It runs last, when visibility and bounds are settled; an unfinished step yields an empty
    // function and calls nothing.
    if (auto callback = finished ? (slide.isSlidingIn() ? onShown : onHidden) : nullptr)
        callback();
}

void RightSlidePanelHost::recaptureBackdrop()
{
    auto* parent = getParentComponent();

    // An early return leaves backdropCaptured as it was, so a later step tries again.
    if (parent == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto covered = placement (parent->getWidth(), parent->getHeight(), panelWidth, topInset, 1.0f).getIntersection (parent->getLocalBounds());

    if (covered.isEmpty())
        return;

    backdrop.setBounds (0, 0, getWidth(), getHeight());
    backdrop.captureBackgroundForArea (parent, covered);
    backdropCaptured = true;
}

void RightSlidePanelHost::paint (juce::Graphics& g)
{
    if (getProgress() <= 0.0f)
        return;

    // The backdrop is not added as a child component, so it is sized and painted by hand, before
    // the base class draws over it.
    backdrop.setBounds (getLocalBounds());
    backdrop.paint (g);
    RoundedPanelBase::paint (g);
}

void RightSlidePanelHost::resized()
{
    backdrop.setBounds (getLocalBounds());

    if (content != nullptr)
        content->setBounds (getLocalBounds());

    if (isVisible() && getProgress() >= 1.0f)
        recaptureBackdrop();
}

void RightSlidePanelHost::refreshThemeColours()
{
    if (auto* refreshable = dynamic_cast<Theme::ThemeRefreshable*> (content.get()))
        refreshable->refreshThemeColours();

    // The captured picture still holds the old colours. A host fully out can skip this, since its
    // next slide in takes a new one.
    if (isVisible() || shown || getProgress() > 0.0f)
        recaptureBackdrop();

    repaint();
}
