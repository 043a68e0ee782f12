/*
 * Keeps every second stereo frame in a ring and shows the ring as dots on a half disc, with
 * optional particles, or passes painting on to the 3D view. pushSample writes the ring and raises
 * changeCount when a visible dot changes. The tick compares that counter with the values seen at
 * the last list and the last repaint, brings cachedPoints up to date and repaints the area the
 * traces touch. Painting only reads cachedPoints and particles, so code that changes the ring, the
 * geometry or the mode must raise changeCount, or the flat view keeps its old list.
 */
#include "ui/visualisation/stereo/PolarSampleComponent.h"

#include "ui/locale/LocaleManager.h"
#include "ui/visualisation/stereo/StereoFieldDrawing.h"
#include "platform/pacing/MessageThreadCall.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <limits>

// The perspective card lives in the 3D source.
namespace PolarPerspective
{
void connect (juce::Component* panel, juce::AudioProcessorValueTreeState& state);
void sync (juce::Component* panel, float yaw, float pitch, float roll, float perspective);
} // namespace PolarPerspective

namespace
{
constexpr auto piSample = juce::MathConstants<float>::pi;

// Full-scale mono gives 1.41, not 1, so callers that need a radius limit the result to 1. A NaN
// sample gives NaN, which fails every "greater than" test below.
float magnitude (const PolarSampleComponent::PointSlot& s) noexcept { return std::sqrt (s.x * s.x + s.y * s.y); }

// Sorts an opacity into one of 16 steps so that shapes of like opacity share one path: 0.5 gives
// 8, and 1.0 would give 16 but is held at 15.
int batchLevel (float v) noexcept { return juce::jlimit (0, 15, (int) std::floor (16.0f * v)); }

// A slot with a NaN sample has no place on the plot, so the point list leaves it out.
bool listed (const PolarSampleComponent::PointSlot& s) noexcept { return ! std::isnan (s.x) && ! std::isnan (s.y); }

// Every drawing of a slot (dot, link, halo, particle, 3D dot) needs it farther out than a hundredth of the radius.
bool showsDot (const PolarSampleComponent::PointSlot& s) noexcept { return magnitude (s) > 0.01f; }

// Links and halos are drawn around every eighth point beyond a twentieth of the radius, fading with age up to 90.
bool linksPoint (size_t index, const PolarSampleComponent::CachedPoint& p, float r) noexcept
{
    // The stride, the radius limit and the age limit must match those in paintParticles. If they
    // drift apart, the tick stops repainting while links still fade, or repaints for nothing.
    return index % 8 == 0 && p.radiusPx > 0.05f * r && p.age <= 90;
}
} // namespace

float PolarSampleComponent::frameAngle (float left, float right, bool& lowerHalf) noexcept
{
    // Equal samples 0.5, 0.5 give atan2(1, 0), a quarter turn, straight up. Left alone gives 135°
    // and right alone 45°, so left-heavy frames lean left on screen.
    auto theta = std::atan2 (left + right, right - left);
    lowerHalf = theta < 0.0f || theta > piSample;
    // A half turn keeps the point on the same line through the centre: -0.5, -0.5 comes out at
    // -90° and is moved to +90°, where only the flag tells it from positive mono.
    if (lowerHalf)
        theta += piSample;
    return theta;
}

PolarSampleComponent::PolarSampleComponent()
{
    // This already runs resized(), at a time when the perspective panel does not exist yet.
    setSize (200, 200);
    for (auto* b : { &particlesButton, &threeDButton })
    {
        addAndMakeVisible (*b);
        b->setClickingTogglesState (true);
        b->setToggleState (false, juce::dontSendNotification);
        b->addListener (this);
        b->setLookAndFeel (&pillLookAndFeel);
    }
    particlesButton.setButtonText (LocaleManager::getInstance().getString ("polarsample_party"));
    threeDButton.setButtonText ("3D");
    LocaleManager::getInstance().addLocaleListener (this);
    setButtonColours();
    // The list holds at most one point per ring slot, so with this much reserved the ticks refill
    // it without allocating. The same goes for the dot centres filled while painting.
    cachedPoints.reserve (ringSize);
    for (auto& centres : dotCentres)
        centres.reserve (ringSize);
    particles.reserve ((size_t) maxParticles);
    for (auto* paths : { &stemPaths, &previousStemPaths })
        for (auto& p : *paths)
            p.preallocateSpace (108);
    for (auto* paths : { &dotPaths, &previousDotPaths })
        for (auto& p : *paths)
            p.preallocateSpace (1616);
    setup3DPerspectiveControls();
    frames.start (16);
}

PolarSampleComponent::~PolarSampleComponent()
{
    // The tick goes first because its callback uses the buttons, the panel and the lists that are
    // taken apart below.
    frames.stop();
    LocaleManager::getInstance().removeLocaleListener (this);
    for (auto* b : { &particlesButton, &threeDButton })
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
    // The attachment refers to the 3D button, so it is released while that button still exists.
    threeDAttachment.reset();
    perspectivePanel.reset();
}

void PolarSampleComponent::setButtonColours()
{
    for (auto* b : { &particlesButton, &threeDButton })
    {
        b->setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
        b->setColour (juce::TextButton::buttonOnColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
        b->setColour (juce::TextButton::textColourOffId, TemplateConstantsV2::Text::PRIMARY);
        b->setColour (juce::TextButton::textColourOnId, TemplateConstantsV2::Graph::PILL_BUTTON_TEXT_ON);
    }
}

void PolarSampleComponent::pushSample (float left, float right, float)
{
    // A view that is off keeps nothing, like the other stereo views.
    if (! active)
        return;
    // Infinite samples end at -1 or 1. NaN fails both comparisons and passes through unchanged,
    // which is why listed() has to test for it later.
    left = left < -1.0f ? -1.0f : (left > 1.0f ? 1.0f : left);
    right = right < -1.0f ? -1.0f : (right > 1.0f ? 1.0f : right);
    // The first frame after activation only sets the counter and is dropped, the second is kept,
    // and so on in turn.
    if (decimationCounter <= 0)
    {
        decimationCounter = 1;
        return;
    }
    decimationCounter = 0;
    const juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock lock (dataLock);
    // The slot at writeIndex is the oldest one once the ring is full. The comparison below needs
    // its old content, so it must come before the overwrite.
    auto& slot = pointRing[(size_t) writeIndex];
    // Silence over silence changes no dot; the ages of the shown dots are the tick's concern.
    const PointSlot kept { left, right };
    if (listed (kept) != listed (slot) || ((left != slot.x || right != slot.y) && (showsDot (slot) || showsDot (kept))))
        ++changeCount;
    // The number is stored before keptCount goes up, so the newest slot has age keptCount - seq =
    // 1. The unsigned subtraction stays right when the counter wraps.
    slot = { left, right, -1.0f, keptCount };
    writeIndex = (writeIndex + 1) % ringSize;
    ++keptCount;
}

void PolarSampleComponent::setActive (bool on)
{
    // Repeating the current state must not reach the lines below, as they empty the ring.
    if (on == active)
        return;
    active = on;
    // Ring and keptCount are reset together: ages are the difference between the count and the
    // stored numbers, so old numbers against a fresh count would give huge ages.
    pointRing.fill ({});
    writeIndex = 0;
    keptCount = 0;
    decimationCounter = 0;
    ++changeCount;
    if (on)
        frames.start (16);
    else
        frames.stop();
    repaint();
}

void PolarSampleComponent::connectToParameters (juce::AudioProcessorValueTreeState& state)
{
    // The old attachment goes before a new one is made, so a second call does not leave two of
    // them driving the same button.
    threeDAttachment.reset();
    if (auto* p = state.getParameter ("polar_sample_3d"))
    {
        // The button takes the parameter's state silently, so buttonClicked does not run and the
        // mode has to be applied by hand below.
        threeDButton.setToggleState (p->getValue() >= 0.5f, juce::dontSendNotification);
        threeDAttachment = std::make_unique<RelayedButtonAttachment> (state, "polar_sample_3d", threeDButton);
        applyViewMode (threeDButton.getToggleState() ? 1 : 0);
    }

    PolarPerspective::connect (perspectivePanel.get(), state);
}

void PolarSampleComponent::setViewValues (float newYaw, float newPitch, float newRoll, float newPerspective)
{
    newYaw = juce::jlimit (-180.0f, 180.0f, newYaw);
    newPitch = juce::jlimit (-180.0f, 180.0f, newPitch);
    newRoll = juce::jlimit (0.0f, 360.0f, newRoll);
    newPerspective = juce::jlimit (0.5f, 2.5f, newPerspective);
    // Compared after limiting, so a value beyond the range that ends at the current limit costs no
    // redraw.
    if (newYaw == yaw && newPitch == pitch && newRoll == roll && newPerspective == perspective)
        return;
    yaw = newYaw;
    pitch = newPitch;
    roll = newRoll;
    perspective = newPerspective;
    // The cached hemisphere picture belongs to the old view angles, so it is dropped before the
    // repaint.
    hemisphereCache = {};
    PolarPerspective::sync (perspectivePanel.get(), yaw, pitch, roll, perspective);
    repaint();
}

void PolarSampleComponent::buttonClicked (juce::Button* b)
{
    if (b == &particlesButton)
    {
        // The button toggles itself before it calls its listeners, so the state read here is
        // already the new one.
        particlesEnabled = particlesButton.getToggleState();
        if (active)
            frames.start (16);
        repaint();
    }
    else if (b == &threeDButton)
    {
        applyViewMode (threeDButton.getToggleState() ? 1 : 0);
    }
}

void PolarSampleComponent::applyViewMode (int mode)
{
    // Both the button and connectToParameters arrive here, often with the mode already set. This
    // return makes the repeat harmless.
    if (mode == viewMode)
        return;
    viewMode = mode;
    ++changeCount;   // the flat point list was left as it was in 3D
    threeDButton.setToggleState (mode == 1, juce::dontSendNotification);
    // The stems and dots are built at once, so the first 3D paint need not wait for a tick.
    if (mode == 1)
        update3DCache();
    update3DPerspectiveControlVisibility();
    resized();
    repaint();
}

void PolarSampleComponent::advanceFrame()
{
    if (! isVisible() || ! frameBudget.mayStep())
        return;
    // Lives until the method returns, so the early return of the 3D branch is covered as well.
    const FrameBudget::Step counted { frameBudget };
    if (viewMode == 1)
    {
        // Called on each 3D tick, whether or not the frames changed, because the card's fade moves
        // in steps.
        update3DPerspectiveControlVisibility();
        if (update3DCache())
            repaint();
        return;
    }
    // The flat picture changes with frames that change a dot and, in party mode, with living particles
    // and, while links and halos are drawn, with every kept frame: their points' ages set their fade.
    const auto hadParticles = ! particles.empty(), hadYoungLinks = youngLinks;
    // Has to run after the two flags above are read: a particle or link that disappears in this
    // tick still needs one more repaint to wipe it off.
    tickFlat();
    size_t index = 0;
    // The lambda counts the position itself, which works because any_of visits the points in
    // order. The count must match the list index, since only every eighth point carries links.
    youngLinks = std::any_of (cachedPoints.begin(), cachedPoints.end(),
                              [&] (const CachedPoint& p) { return linksPoint (index++, p, plotRadius); });
    // Ages move only when frames are kept, so with no new frames the links look the same and need
    // no repaint.
    const auto aged = keptCount != tickedKeptCount && (hadYoungLinks || youngLinks);
    tickedKeptCount = keptCount;
    // Counters are compared for difference, not size, so wrapping does no harm. shownCount starts
    // at its highest value, which makes the first flat tick repaint.
    if (changeCount != shownCount || (particlesEnabled && (hadParticles || ! particles.empty() || aged)))
    {
        shownCount = changeCount;
        repaintTraces();
    }
}

void PolarSampleComponent::tickFlat()
{
    for (auto& p : particles)
    {
        // A particle starts with life 1 and loses 0.02 a tick, so it lasts about 50 ticks, and it
        // moves one pixel per tick (speed 0.5 times 2).
        p.life -= 0.02f;
        p.position += p.velocity * 2.0f;
    }
    particles.erase (std::remove_if (particles.begin(), particles.end(), [] (const Particle& p) { return ! (p.life > 0.0f); }),
                     particles.end());

    const auto w = (float) getWidth(), h = (float) getHeight();
    auto& random = juce::Random::getSystemRandom();
    for (const auto& slot : pointRing)
    {
        // Only the newest frames, up to age 9, throw off particles, and a frame may do so on
        // several ticks while it is that young. The cap keeps the list within the space reserved
        // in the constructor.
        if (keptCount - slot.seq > 9u || (int) particles.size() >= maxParticles)
            continue;
        const auto m = magnitude (slot);
        // Mono at 0.5 has magnitude 0.707 and just passes, at 0.49 it does not. Written as a
        // negation so that NaN is skipped too.
        if (! (m > 0.7f))
            continue;
        bool lower = false;
        const auto theta = frameAngle (slot.x, slot.y, lower);
        const auto d = juce::jmin (1.0f, m) * 0.45f * w;
        const auto heading = 2.0f * piSample * random.nextFloat();
        particles.push_back ({ { 0.5f * w + d * std::cos (theta), 0.5f * h - d * std::sin (theta) },
                               { 0.5f * std::cos (heading), 0.5f * std::sin (heading) }, 1.0f, lower });
    }

    // Leaves listedCount alone, so the list is rebuilt at the first tick after the view has a
    // size.
    if (w <= 0.0f || h <= 0.0f)
        return;
    // Unless a kept frame changed a dot or the list, or the geometry changed, the points stand where they
    // stood: only their ages move on.
    if (changeCount == listedCount && refreshAges())
        return;
    // Taken before the rebuild, so a frame kept meanwhile makes the next tick rebuild again.
    listedCount = changeCount;
    plotCentreX = 0.5f * w;
    plotBaselineY = 0.85f * h;
    // Centre, baseline and radius repeat the formulas in paintFlat. The points are stored in
    // pixels, so both places must change together or the dots leave the grid. At 200 by 200 the
    // radius is min(160, 90) = 90.
    plotRadius = juce::jmin (0.85f * h - 10.0f, 0.45f * w);
    cachedPoints.clear();
    for (const auto& slot : pointRing)
    {
        bool lower = false;
        const auto theta = frameAngle (slot.x, slot.y, lower);
        const auto rho = juce::jmin (1.0f, magnitude (slot)) * plotRadius;
        const auto x = plotCentreX + rho * std::cos (theta), y = plotBaselineY - rho * std::sin (theta);
        // Drops points with no usable position, such as NaN frames. listed() must leave out the
        // same slots, because refreshAges pairs slots and points by order alone.
        if (! StereoFieldDrawing::usable (x, y))
            continue;
        cachedPoints.push_back ({ x, y, rho, lower, (int32_t) (keptCount - slot.seq) });
    }
}

// Walks the ring and the list side by side. This is needed even when no dot moved, since a frame
// equal to the one it replaces keeps its place but has a new sequence number. Ages written before
// a mismatch is found do no harm, because the caller then rebuilds the list.
bool PolarSampleComponent::refreshAges()
{
    size_t k = 0;
    for (const auto& slot : pointRing)
    {
        if (! listed (slot))
            continue;
        if (k == cachedPoints.size())
            return false;
        cachedPoints[k++].age = (int32_t) (keptCount - slot.seq);
    }
    return k == cachedPoints.size();
}

void PolarSampleComponent::repaintTraces()
{
    // What the points and particles cover now and what they covered at the last repaint.
    auto left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
    const auto include = [&] (float x, float y)
    {
        left = juce::jmin (left, x), right = juce::jmax (right, x);
        top = juce::jmin (top, y), bottom = juce::jmax (bottom, y);
    };
    for (const auto& p : cachedPoints)
        include (p.x, p.y);
    for (const auto& p : particles)
        include (p.position.x, p.position.y);
    // With nothing included, left is still above right and the area is empty. The five pixels
    // leave room for dots, halos and line widths. Links need no more, as they run between listed
    // points.
    const auto now = left > right ? juce::Rectangle<int>()
                                  : juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).expanded (5.0f)
                                        .getSmallestIntegerContainer().getIntersection (getLocalBounds());
    // The old area is joined in before it is replaced, otherwise dots that moved away would stay
    // on screen.
    lastRepaintArea = shownTraceArea.getUnion (now);
    shownTraceArea = now;
    repaint (lastRepaintArea);
}

void PolarSampleComponent::resized()
{
    // Counts the whole view as covered, so the next trace repaint also clears what was drawn for
    // the old size.
    shownTraceArea = getLocalBounds();
    ++changeCount;   // the point list is rebuilt for the new geometry at the next tick
    const auto w = getWidth(), h = getHeight();
    // Scale against a 200 by 200 view, at least 1. A 400 by 300 view gives 1.5, so pills are at
    // least 48 wide and 24 high with a margin of 7.
    const auto s = juce::jmax (1.0f, juce::jmin ((float) w / 200.0f, (float) h / 200.0f));
    const auto bh = (int) (20.0f * 0.8f * s), bw = (int) (40.0f * 0.8f * s);
    const auto g = juce::jmax (5, (int) (5.0f * s));
    // Both pills take the width their labels need in the language shown (the framework's button text keeps
    // an indent from each round end), at least the width the view's scale gives them.
    const auto labelWidth = [this, bw, bh] (juce::TextButton& button)
    {
        const auto font = pillLookAndFeel.getTextButtonFont (button, bh);
        const auto indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + juce::jmin (bh, bw) / 4);
        return (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + 2 * indent;
    };
    const auto pillWidth = juce::jmax (bw, labelWidth (particlesButton), labelWidth (threeDButton));
    // A pill too wide for the view starts at the left margin and runs off the right side rather
    // than the left.
    const auto x = juce::jmax (g, w - g - pillWidth);
    particlesButton.setBounds (x, g, pillWidth, bh);
    threeDButton.setBounds (x, g + g / 2 + bh, pillWidth, bh);
    if (perspectivePanel != nullptr)
    {
        const auto gap = juce::jmax (4, bh / 4);
        // A scaled pill width of 32 gives factor 1 and a card of 112 by 246. A width of 48 gives
        // 1.5, held at 1.35, and the card then stops at its limits of 132 by 270.
        const auto k = juce::jlimit (0.8f, 1.35f, (float) bw / 32.0f);
        const auto pw = juce::jlimit (96, 132, juce::roundToInt (112.0f * k));
        const auto ph = juce::jlimit (220, 270, juce::roundToInt (246.0f * k));
        const auto top = threeDButton.getBottom() + gap;
        // The card shrinks to the room left under the pills, down to height 0 but not below.
        perspectivePanel->setBounds (w - g - pw, top, pw, juce::jmin (juce::jmax (0, h - top - g), ph));
        // The order matters: each call puts its component on top, so the pills end up above the
        // card and stay clickable where they overlap.
        perspectivePanel->toFront (false);
        threeDButton.toFront (false);
        particlesButton.toFront (false);
    }
    // Setting a face empties the process's whole typeface cache, so it is set only when the face is another.
    const auto face = juce::Font (juce::jmin (0.8f * (float) bh, 12.0f)).getTypefacePtr();
    const auto faceName = face != nullptr ? face->getName() + "/" + face->getStyle() : juce::String();
    if (faceName != pillFaceName)
    {
        pillFaceName = faceName;
        pillLookAndFeel.setDefaultSansSerifTypeface (face);
    }
}

void PolarSampleComponent::refreshThemeColours()
{
    setButtonColours();
    // The grid is kept as a drawn layer, so without this it would still show the old colours.
    flatLayers.invalidate();
    hemisphereCache = {};
    // The cast gives null both for a missing panel and for one that does not take theme changes.
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (perspectivePanel.get()))
        themed->refreshThemeColours();
    repaint();
}

void PolarSampleComponent::localeChanged()
{
    MessageThreadCall::run (*this, [] (PolarSampleComponent& view)
    {
        if (view.getParentComponent() == nullptr)
            return;
        view.particlesButton.setButtonText (LocaleManager::getInstance().getString ("polarsample_party"));
        // The pill width follows the label, so a new text needs a new layout.
        view.resized();
        view.repaint();
    });
}

void PolarSampleComponent::PillButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                        const juce::Colour& background, bool, bool)
{
    auto area = button.getLocalBounds().toFloat().reduced (1.2f);
    // A very small button would leave a negative size after the reduction, so both sides are held
    // at zero before the strips are cut off.
    area = area.withWidth (juce::jmax (0.0f, area.getWidth())).withHeight (juce::jmax (0.0f, area.getHeight()));
    area.removeFromTop (juce::jmin (2.0f, area.getHeight()));
    area.removeFromBottom (juce::jmin (2.0f, area.getHeight()));
    juce::Path pill;
    // A corner radius of half the height makes both ends full half circles.
    pill.addRoundedRectangle (area, 0.5f * area.getHeight());
    g.setColour (background);
    g.fillPath (pill);
    g.setColour (TemplateConstantsV2::Graph::PILL_BUTTON_BORDER);
    g.strokePath (pill, juce::PathStrokeType (1.1f));
}

//==============================================================================
void PolarSampleComponent::paint (juce::Graphics& g)
{
    const FrameBudget::Paint counted { frameBudget };
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    if (viewMode == 1)
        paint3D (g);
    else
        paintFlat (g);
}

void PolarSampleComponent::paintFlat (juce::Graphics& g)
{
    using namespace TemplateConstantsV2::Graph;
    using StereoFieldDrawing::withAlpha;
    const auto w = getWidth(), h = getHeight();
    const auto cx = 0.5f * (float) w, cy = 0.85f * (float) h;
    const auto r = juce::jmin (0.85f * (float) h - 10.0f, 0.45f * (float) w);
    flatLayers.prepare (StereoFieldDrawing::pixelScale (g), w, h, StereoFieldDrawing::halfDiscShape (cx, cy, r),
                        [&] (juce::Graphics& grid) { StereoFieldDrawing::drawHalfDiscGrid (grid, cx, cy, r, true); });
    // Particles are drawn into the frame before the dots, so the dots lie on top of links and
    // halos.
    auto& frame = flatLayers.beginFrame (g);
    if (particlesEnabled)
        paintParticles (frame, r);

    for (auto& centres : dotCentres)
        centres.clear();
    // The hundredth of the radius is the limit used by showsDot. With a different one here, dots
    // could appear or vanish without changeCount noticing.
    for (const auto& p : cachedPoints)
        if (p.radiusPx > 0.01f * r)
            dotCentres[p.lowerHalf ? 1 : 0].push_back ({ p.x, p.y });
    // Dot size grows with the view between fixed limits: a radius of 90 gives 1.38, below 71.5 it
    // stays at 1.1 and above about 114 at 1.75.
    const auto d = juce::jlimit (1.1f, 1.75f, r / 65.0f);
    flatLayers.fillDots (dotCentres[0], d, withAlpha (VECTORSCOPE_POINT, 0xE6));
    flatLayers.fillDots (dotCentres[1], d, withAlpha (POLAR_ACCENT, 0xEB));
    flatLayers.finishFrame (g, w, h);
}

// Shapes are first sorted into paths by colour group, opacity step and, for links, width step,
// then each filled path is drawn once. A full ring gives up to 256 linked points and over 32,000
// pairs, far too many to stroke singly, while the batches need at most 256 strokes.
void PolarSampleComponent::paintParticles (juce::Graphics& g, float r)
{
    using namespace TemplateConstantsV2::Graph;
    const juce::Colour groupColour[2] = { VECTORSCOPE_POINT, POLAR_ACCENT };
    {
        // Links between every eighth point, halos around the young ones, then the particles.
        std::array<std::array<std::array<juce::Path, 8>, 16>, 2> links;
        std::array<std::array<juce::Path, 16>, 2> halos, dots;
        const auto reach = 0.8f * r;
        // Holds pointers into cachedPoints, which must not change while this method runs.
        std::vector<const CachedPoint*> sample;
        sample.reserve (cachedPoints.size() / 8 + 1);
        for (size_t i = 0; i < cachedPoints.size(); i += 8)
            if (cachedPoints[i].radiusPx > 0.05f * r)
                sample.push_back (&cachedPoints[i]);
        const auto haloBase = juce::jlimit (2.2f, 3.2f, r / 38.0f);
        for (size_t i = 0; i < sample.size(); ++i)
        {
            const auto& a = *sample[i];
            if (a.age > 90)
                continue;
            // Age 30 gives 0.75 and age 90 gives 0.25.
            const auto fade = juce::jmax (0.1f, 1.0f - (float) a.age / 120.0f);
            for (size_t j = i + 1; j < sample.size(); ++j)
            {
                const auto& b = *sample[j];
                const auto dx = b.x - a.x, dy = b.y - a.y;
                // A cheap box test that spares most distant pairs the square root.
                if (std::abs (dx) > reach || std::abs (dy) > reach)
                    continue;
                const auto dist = std::sqrt (dx * dx + dy * dy);
                if (! (dist < reach))
                    continue;
                // Squared, so links weaken quickly with distance: at half the reach only a quarter
                // is left.
                const auto c = (1.0f - dist / reach) * (1.0f - dist / reach);
                // Example: age 30 and a distance of 0.4 of the reach give fade 0.75 and c 0.36.
                // Level is floor(16 * 0.27) = 4 and width step floor(8 * 0.36) = 2.
                const auto alpha = 0.55f * fade * c;
                const auto level = juce::jlimit (0, 15, (int) std::floor (16.0f * alpha / 0.55f));
                const auto width = juce::jlimit (0, 7, (int) std::floor (8.0f * c));
                // The point farther from the centre decides the link's colour.
                const auto group = (a.radiusPx > b.radiusPx ? a.lowerHalf : b.lowerHalf) ? 1 : 0;
                auto& path = links[(size_t) group][(size_t) level][(size_t) width];
                path.startNewSubPath (a.x, a.y);
                path.lineTo (b.x, b.y);
            }
            if (a.age < 40)
            {
                // Halos shrink and pale together with age, as the same fade sets both size and
                // opacity step.
                const auto d = haloBase * fade;
                halos[a.lowerHalf ? 1 : 0][(size_t) batchLevel (fade)].addEllipse (a.x - 0.5f * d, a.y - 0.5f * d, d, d);
            }
        }
        const auto particleBase = juce::jlimit (0.9f, 1.35f, r / 95.0f);
        for (const auto& p : particles)
        {
            const auto d = p.life * particleBase;
            dots[p.lowerHalf ? 1 : 0][(size_t) batchLevel (p.life)].addEllipse (p.position.x - 0.5f * d, p.position.y - 0.5f * d, d, d);
        }
        for (int group = 0; group < 2; ++group)
            for (int a = 0; a < 16; ++a)
                for (int k = 0; k < 8; ++k)
                    if (! links[(size_t) group][(size_t) a][(size_t) k].isEmpty())
                    {
                        // Each batch is drawn with the middle value of its step: level 4 gives 4.5
                        // / 16 * 0.55 = 0.155, and width step 2 gives a line of 0.58.
                        g.setColour (groupColour[group].withAlpha (((float) a + 0.5f) / 16.0f * 0.55f));
                        g.strokePath (links[(size_t) group][(size_t) a][(size_t) k],
                                      juce::PathStrokeType (0.3f + 0.9f * ((float) k + 0.5f) / 8.0f));
                    }
        for (int group = 0; group < 2; ++group)
            for (int b = 0; b < 16; ++b)
                if (! halos[(size_t) group][(size_t) b].isEmpty())
                {
                    g.setColour (groupColour[group].withAlpha (((float) b + 0.5f) / 16.0f * 0.15f));
                    g.fillPath (halos[(size_t) group][(size_t) b]);
                }
        for (int group = 0; group < 2; ++group)
            for (int b = 0; b < 16; ++b)
                if (! dots[(size_t) group][(size_t) b].isEmpty())
                {
                    // A new particle with life 1 falls in step 15 and is drawn at 15.5 / 16 * 0.8
                    // = 0.775. This pass comes last, so particles cover links and halos.
                    g.setColour (groupColour[group].withAlpha (((float) b + 0.5f) / 16.0f * 0.8f));
                    g.fillPath (dots[(size_t) group][(size_t) b]);
                }
    }
}
