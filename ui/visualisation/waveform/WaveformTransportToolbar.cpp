/*
 * Builds six icon buttons and turns presses into calls on the owner's callbacks, keeping only its
 * own pause, fade and hold state. Rewind and forward go through holdChanged, which steps once at
 * the press and leaves the repeating to stepFadeAndRepeat; the other four act on a click. The fade
 * asked for by setTargetAlpha shares that tick, so the tick stops only when neither the fade nor a
 * repeat needs it. The owner may call setForwardEnabled from inside a step and so end the repeat
 * that made the step.
 */
#include "ui/visualisation/waveform/WaveformTransportToolbar.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/waveform/AdaptTimelineCard.h"
#include "ui/widgets/WidgetIcons.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* transportRewindPath = "M11 18V6l-8.5 6 8.5 6zm.5-6l8.5 6V6l-8.5 6z";
constexpr const char* transportPausePath = "M6 19h4V5H6v14zm8-14v14h4V5h-4z";
constexpr const char* transportPlayPath = "M8 5v14l11-7z";
constexpr const char* transportForwardPath = "M4 18l8.5-6L4 6v12zm9-12v12l8.5-6L13 6z";
constexpr const char* transportLensPath =
    "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 16 9.5 16c1.61 0 3.09-.59 "
    "4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z";
constexpr const char* transportResetPath =
    "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 2.33-3.04 4-5.65 "
    "4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";

juce::String zoomInSvg()
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"24\" width=\"24\" viewBox=\"0 0 24 24\">"
                         "<path d=\"M0 0h24v24H0V0z\" fill=\"none\"/><path d=\"")
           + transportLensPath + "\" fill=\"white\"/><path d=\"M12 10h-2v2H9v-2H7V9h2V7h1v2h2v1z\" fill=\"white\"/></svg>";
}
} // namespace

WaveformTransportToolbar::WaveformTransportToolbar()
{
    setCornerRadius (15.0f);
    setBackgroundColour (TemplateConstantsV2::RoundedPanel::DEFAULT_BACKGROUND);
    setBorderColour (TemplateConstantsV2::RoundedPanel::DEFAULT_BORDER);
    // The base's background is hidden and its border has no width because paintContent draws the
    // card's gradient and border itself.
    setBackgroundHidden (true);
    setBorderThickness (0.0f);

    const auto make = [this] (ToggleIconButtonComponent::DesignStyle style, const juce::String& svg, float inset)
    {
        auto b = std::make_unique<ToggleIconButtonComponent>();
        b->setDesignStyle (style);
        b->setIconFromSvg (svg);
        b->setIconInset (inset);
        // A click leaves the button's toggle state alone; the pause state lives in `paused` and
        // shows through the icon.
        b->setClickingTogglesState (false);
        addAndMakeVisible (*b);
        return b;
    };
    rewindButton = make (ToggleIconButtonComponent::Dark, WidgetIcons::makeSvg (transportRewindPath), 6.0f);
    pauseButton = make (ToggleIconButtonComponent::Accent, WidgetIcons::makeSvg (transportPausePath), 6.0f);
    forwardButton = make (ToggleIconButtonComponent::Dark, WidgetIcons::makeSvg (transportForwardPath), 6.0f);
    // The minus bar is appended to the lens as a second subpath. The joined string is a temporary
    // that lives until the whole statement ends, so the raw pointer stays valid while makeSvg
    // reads it.
    zoomOutButton = make (ToggleIconButtonComponent::Bare,
                          WidgetIcons::makeSvg ((juce::String (transportLensPath) + "M7 9h5v1H7z").toRawUTF8(), "M0 0h24v24H0V0z"), 4.0f);
    zoomInButton = make (ToggleIconButtonComponent::Bare, zoomInSvg(), 4.0f);
    resetButton = make (ToggleIconButtonComponent::Bare, WidgetIcons::makeSvg (transportResetPath), 4.0f);

    rewindButton->onStateChange = [this] { holdChanged (*rewindButton, false); };
    forwardButton->onStateChange = [this] { holdChanged (*forwardButton, true); };
    pauseButton->onClick = [this]
    {
        // The state flips before the callback, so an owner that asks isPaused there sees the new
        // value. setPaused does not call onPauseToggled, so the owner can call it in reply without
        // a loop.
        setPaused (! paused);
        if (onPauseToggled)
            onPauseToggled (paused);
    };
    zoomOutButton->onClick = [this] { if (onZoomOut) onZoomOut(); };
    zoomInButton->onClick = [this] { if (onZoomIn) onZoomIn(); };
    resetButton->onClick = [this] { if (onReset) onReset(); };

    applyPauseIcon();
    // Set by hand, because forwardEnabled starts as false and setForwardEnabled (false) would
    // return before touching the button.
    forwardButton->setEnabled (false);
    forwardButton->setAlpha (0.4f);
}

WaveformTransportToolbar::~WaveformTransportToolbar()
{
    // The tick's callback uses the buttons and the callbacks, so it ends before they are
    // destroyed.
    frames.stop();
}

// Indices 0 to 5 run from left to right, the same order as the x positions in resized. An index
// outside that range is clamped, so 9 gives the reset button.
ToggleIconButtonComponent& WaveformTransportToolbar::getButton (int index) noexcept
{
    std::array<ToggleIconButtonComponent*, 6> all { rewindButton.get(), pauseButton.get(), forwardButton.get(),
                                                    zoomOutButton.get(), zoomInButton.get(), resetButton.get() };
    return *all[(size_t) std::clamp (index, 0, 5)];
}

void WaveformTransportToolbar::setPaused (bool shouldBePaused)
{
    paused = shouldBePaused;
    applyPauseIcon();
}

void WaveformTransportToolbar::applyPauseIcon()
{
    // The icon shows what a click will do, not the present state: play while paused, pause while
    // running.
    pauseButton->setIconFromSvg (WidgetIcons::makeSvg (paused ? transportPlayPath : transportPausePath));
}

void WaveformTransportToolbar::setForwardEnabled (bool enabled)
{
    if (enabled == forwardEnabled)
        return;
    forwardEnabled = enabled;
    forwardButton->setEnabled (enabled);
    forwardButton->setAlpha (enabled ? 1.0f : 0.4f);
    // Running out of history ahead ends a forward repeat but leaves a rewind going. Clearing
    // forwardHeld too lets the next press count as a new one.
    if (! enabled && repeatActive && repeatForward)
    {
        repeatActive = false;
        forwardHeld = false;
    }
}

void WaveformTransportToolbar::setTargetAlpha (float alpha)
{
    if (std::abs (alpha - targetAlpha) < 0.001f)
        return;
    targetAlpha = alpha;
    if (! frames.isRunning())
        frames.start (16);
}

// Called on each state change of rewind or forward. Any state but an enabled button held down
// counts as a release.
void WaveformTransportToolbar::holdChanged (ToggleIconButtonComponent& button, bool forward)
{
    auto& held = forward ? forwardHeld : rewindHeld;
    if (button.getState() == juce::Button::buttonDown && button.isEnabled())
    {
        // A further state change during the same press must not step again or restart the
        // countdown.
        if (held)
            return;
        held = true;
        repeatActive = true;
        repeatForward = forward;
        repeatCountdown = 18;
        // The hold state is already set here, because the step may lead to setForwardEnabled
        // (false), which can cancel the repeat only if it finds it active.
        const auto& step = forward ? onStepForward : onStepBack;
        if (step)
            step();
        if (! frames.isRunning())
            frames.start (16);
        return;
    }
    held = false;
    // Only the button that owns the repeat may end it, so a late change of rewind does not stop a
    // forward repeat.
    if (repeatActive && repeatForward == forward)
        repeatActive = false;
}

void WaveformTransportToolbar::stepFadeAndRepeat()
{
    if (std::abs (currentAlpha - targetAlpha) > 0.001f)
    {
        // Moves 0.12 per tick and clamps at the target, so a full fade from 1 to 0 takes nine
        // ticks, about 144 ms.
        currentAlpha = currentAlpha < targetAlpha ? std::min (targetAlpha, currentAlpha + 0.12f) : std::max (targetAlpha, currentAlpha - 0.12f);
        setAlpha (std::round (currentAlpha * 255.0f) / 255.0f);
        // A faint card lets clicks through to what lies below it. Fading out from 1, it lets go on
        // the sixth tick, at 0.28; fading in from 0, it takes clicks again on the third, at 0.36.
        setInterceptsMouseClicks (currentAlpha > 0.35f, currentAlpha > 0.35f);
        // Without a repeat the tick ends once the target is reached; with one, it goes on to the
        // countdown below.
        if (! repeatActive)
        {
            if (std::abs (currentAlpha - targetAlpha) <= 0.001f)
                frames.stop();
            return;
        }
    }
    else if (! repeatActive)
    {
        frames.stop();
        return;
    }

    // The countdown starts at 18, so the first repeat comes on the 18th tick, about 288 ms after
    // the press. It is then set to 3, which gives a step every third tick, about 48 ms apart.
    if (repeatCountdown-- > 1)
        return;
    repeatCountdown = 3;
    const auto& step = repeatForward ? onStepForward : onStepBack;
    if (step)
        step();
}

void WaveformTransportToolbar::resized()
{
    // Buttons are 26 wide with 3 px between them, and 10 px between reset's group and the
    // transport group: 65 + 26 = 91, and the next starts at 101.
    const std::array<int, 6> xs { 7, 36, 65, 101, 130, 159 };
    for (int i = 0; i < 6; ++i)
        getButton (i).setBounds (xs[(size_t) i], 6, 26, 26);
}

void WaveformTransportToolbar::paintContent (juce::Graphics& g)
{
    namespace RP = TemplateConstantsV2::RoundedPanel;
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (w < 2.0f || h < 2.0f)
        return;
    // On a small card the radius shrinks to half the shorter side, so the corners cannot overlap.
    const auto r = std::min (15.0f, 0.5f * std::min (w, h));
    g.setGradientFill (juce::ColourGradient (AdaptTimelineCard::scaledAlpha (RP::BG_GRADIENT_1, 0.48f), 0.0f, 0.0f,
                                             AdaptTimelineCard::scaledAlpha (RP::BG_GRADIENT_2, 0.48f), w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);
    g.setGradientFill (AdaptTimelineCard::createSubtleBorderGradient ({ 0.0f, 0.0f, w, h }));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), r, 1.4f);
    // The divider stands at x = 96, midway in the gap from 91 to 101. It is left out when the 5 px
    // margins above and below would leave it no height.
    if (h - 5.0f > 5.0f)
    {
        g.setColour (TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0x3D));
        g.fillRect (96.0f, 5.0f, 1.0f, h - 10.0f);
    }
}

void WaveformTransportToolbar::refreshThemeColours()
{
    for (int i = 0; i < 6; ++i)
        getButton (i).refreshThemeColours();
    repaint();
}
