/*
 * Draws and runs one navigation card: its layout, its painting, its power switch and its hover
 * behaviour. State lives in the button's fields; makeModel copies it into a Model,
 * updateSurfaceModel hands that copy to the child surface, and the surface paints from it, so a
 * field written directly shows after the next updateSurfaceModel. The display mode decides what is
 * painted, where the toggle and glyph sit and whether hovering expands the card. Mouse events and
 * a polling tick both end in setPointerHovering, while hoverTick decides when to expand or
 * collapse and tells the owner, which does the actual resizing.
 */
#include "ui/navigation/NavigationCardButton.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"

namespace TC = TemplateConstantsV2;

namespace
{
using Mode = NavigationCardButton::DisplayMode;
using Layout = NavigationCardButton::CardLayout;

// Colour::withAlpha expects a value from 0 to 1, so computed alphas are clamped before they reach
// it.
juce::Colour navCardAlpha (juce::Colour c, float alpha)
{
    return c.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
} // namespace

//==============================================================================
NavigationCardButton::CardSurface::CardSurface (NavigationCardButton& owner)
    : card (owner)
{
    setCornerRadius (15.0f);
    setBorderThickness (1.4f);
    setMobileBacking (true);
    setThemeTintFill (true, 0.8f, 0.3f);
    // The surface is a child lying over the button, so it must let the mouse through or the button
    // would get no clicks and no hover.
    setInterceptsMouseClicks (false, false);
}

void NavigationCardButton::CardSurface::setModel (const Model& newModel)
{
    // The upper-case title is cached because the model is replaced far more often than the title
    // changes, for example on each step of the activity pulse. The comparison has to come before
    // the model is overwritten below. An empty title is converted again on each call, which costs
    // next to nothing.
    if (upperTitle.isEmpty() || newModel.title != model.title)
    {
        upperTitle = LocaleCase::toUpper (newModel.title);
        ++upperTitleComputations;
    }

    model = newModel;
    repaint();
}

// Works down from the height: the insets, the title band and the gap come off first and the
// description gets what is left. A card 54 high gives 54 - 14 = 40 inside, 20 for the title, 3 for
// the gap and 17 for the text, starting at y = 30.
juce::Rectangle<int> NavigationCardButton::CardSurface::descriptionArea (int width, int height, bool hasDescription,
                                                                        bool toggleVisible)
{
    // The toggle needs no room here: in a card it ends at y = 30, exactly where the description
    // starts, so the text may use the full inner width.
    juce::ignoreUnused (toggleVisible);

    if (! hasDescription)
        return {};

    // 24 and 14 are twice insetX and insetY. paintTexts uses the same literals, so a change of the
    // insets has to be made in both places.
    const auto innerWidth = std::max (width - 24, 0);
    const auto innerHeight = std::max (height - 14, 0);
    const auto titleBandHeight = std::min (innerHeight, Layout::titleHeight);
    const auto remaining = innerHeight - titleBandHeight;
    const auto gap = std::min (remaining, Layout::titleGap);
    const auto descriptionHeight = remaining - gap;

    // Four pixels or less cannot hold a line of text. The smallest card that shows a description
    // is therefore 42 high, which leaves 5.
    if (descriptionHeight <= 4)
        return {};

    return { Layout::insetX, Layout::insetY + titleBandHeight + gap, innerWidth, descriptionHeight };
}

void NavigationCardButton::CardSurface::paintContent (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The highlight stays inside the border. The radius limit of 13.4 is the surface's corner
    // radius of 15 less this 1.6 inset, which keeps the curves parallel; small cards fall back to
    // half their shorter side.
    const juce::Rectangle<float> r (1.6f, 1.6f, std::max (w - 3.2f, 0.0f), std::max (h - 3.2f, 0.0f));
    const auto radius = std::min (std::min (r.getWidth(), r.getHeight()) / 2.0f, 13.4f);
    const auto activity = juce::jlimit (0.0f, 1.0f, model.activity);
    // Read at paint time: a toggle set without notification repaints the card but sends nothing.
    const auto selected = card.getToggleState();

    // Activity wins over selection: while it is above zero the glow replaces the selected look. A
    // pulse that touched zero would flash the selection, which is why NavigationPanel keeps its
    // running pulse at 0.001 or more.
    if (activity > 0.0f)
    {
        // One pixel inside r on each side, so the 2 px outline drawn around it ends on the edge of
        // r and does not spill over.
        const juce::Rectangle<float> a (2.6f, 2.6f, std::max (r.getWidth() - 2.0f, 0.0f), std::max (r.getHeight() - 2.0f, 0.0f));
        const auto glowRadius = std::min (std::min (a.getWidth(), a.getHeight()) / 2.0f, 13.4f);
        // Runs from 0.14 when the activity is barely above zero to 0.32 at full activity.
        const auto fillAlpha = 0.14f + 0.18f * activity;
        g.setGradientFill ({ navCardAlpha (TC::CorePalette::ACCENT_PINK, fillAlpha), a.getTopLeft(),
                             navCardAlpha (TC::CorePalette::ACCENT_PURPLE, fillAlpha), a.getBottomRight(), false });
        g.fillRoundedRectangle (a, glowRadius);
        g.setColour (navCardAlpha (TC::CorePalette::ACCENT_PINK_LIGHT, 0.10f + 0.18f * activity));
        g.drawRoundedRectangle (a, glowRadius, 2.0f);
    }
    else if (selected)
    {
        paintSelection (g, r, radius);
    }

    if (model.pointerHovering)
    {
        // A plain card gets the stronger hover tint; a selected or active one is already coloured,
        // so about half the alpha is enough.
        const auto alpha = (! selected && activity <= 0.0f) ? 31.0f / 255.0f : 15.0f / 255.0f;
        g.setGradientFill ({ TC::CorePalette::ACCENT_PINK.withAlpha (alpha), r.getTopLeft(),
                             TC::CorePalette::ACCENT_PURPLE.withAlpha (alpha), r.getBottomRight(), false });
        g.fillRoundedRectangle (r, radius);
    }

    if (model.displayMode == Mode::rail)
        paintStatusDot (g);
    else
        paintTexts (g);
}

// Three layers, painted in this order: an even tint, a gradient that grows from nothing at the
// centre to its strongest at the bottom edge, and a bright bar along the bottom. The bar starts
// 0.35 of the radius in from each side, 4.7 px at a radius of 13.4, to keep clear of the rounded
// corners.
void NavigationCardButton::CardSurface::paintSelection (juce::Graphics& g, juce::Rectangle<float> r, float radius) const
{
    g.setColour (TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 26));
    g.fillRoundedRectangle (r, radius);

    g.setGradientFill ({ TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0), r.getCentre(),
                         TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 140), { r.getCentreX(), r.getBottom() }, false });
    g.fillRoundedRectangle (r, radius);

    const auto barHeight = std::min (r.getHeight(), 2.6f);
    const juce::Rectangle<float> bar (r.getX() + 0.35f * radius, r.getBottom() - barHeight,
                                      std::max (r.getWidth() - 0.7f * radius, 0.0f), barHeight);
    g.setColour (TC::CorePalette::ACCENT_PINK_LIGHT.withAlpha ((juce::uint8) 217));
    g.fillRoundedRectangle (bar, 1.3f);
}

// A tile paints a centred title and stops; compact paints the title band and stops; a card goes on
// to the description. Rail mode does not come here, as paintContent draws the status dot instead.
void NavigationCardButton::CardSurface::paintTexts (juce::Graphics& g) const
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> inner (Layout::insetX, Layout::insetY, std::max (w - 24, 0), std::max (h - 14, 0));
    // 25 for the toggle plus 6 of air, so a title in a card with a power switch ends 31 px before
    // the inner right edge.
    const auto reserve = model.powerToggleVisible ? Layout::toggleSize + Layout::toggleGap : 0;

    if (model.displayMode == Mode::tile)
    {
        auto area = juce::Rectangle<float> (6.0f, 3.5f, (float) std::max (w - 12, 0), (float) std::max (h - 7, 0));

        if (model.powerToggleVisible || model.glyphVisible)
        {
            // The toggle or glyph occupies the top of a tile, so the title is centred in what
            // remains. A tile 66 high has 59 px of text area; 27 are trimmed and 32 are left. The
            // min keeps the area from turning negative in a very low tile.
            const auto s = std::min (area.getHeight(), (float) (Layout::toggleSize + 2));
            area = area.withTrimmedTop (s);
        }

        g.setColour (TC::Text::PRIMARY);
        g.setFont (tileTitleFont);
        // Shrinks the text down to 60 percent of its width before it is cut off, since tiles are
        // narrow.
        g.drawFittedText (upperTitle, area.toNearestInt(), juce::Justification::centred, 1, 0.6f);
        return;
    }

    const juce::Rectangle<int> titleBand (Layout::insetX, Layout::insetY, inner.getWidth() - std::min (inner.getWidth(), reserve),
                                          std::min (inner.getHeight(), Layout::titleHeight));
    g.setColour (TC::Text::PRIMARY);
    g.setFont (titleFont);
    g.drawFittedText (upperTitle, titleBand, juce::Justification::centredLeft, 1, 0.78f);

    if (model.displayMode != Mode::card)
        return;

    const auto area = descriptionArea (w, h, model.description.isNotEmpty(), model.powerToggleVisible);

    if (area.isEmpty())
        return;

    g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 158));
    g.setFont (bodyFont);
    // Three lines are allowed once the model says the card has really grown; until then one line
    // is drawn, even when the area is slightly taller.
    g.drawFittedText (model.description, area, juce::Justification::topLeft, model.expandedForDetails ? 3 : Layout::descriptionLines,
                      0.85f);
}

void NavigationCardButton::CardSurface::paintStatusDot (juce::Graphics& g) const
{
    // The power badge appears over the same corner on hover, so the dot gives way to it. An empty
    // rectangle means the model was not built for the rail.
    if (! model.powerToggleVisible || model.statusDot.isEmpty() || model.pointerHovering)
        return;

    const auto dot = model.statusDot.toFloat();

    if (model.powerOn)
    {
        // An idle switch that is on shows a full dot. During activity the dot breathes between
        // 0.55 and 1, so at activity 0.5 its level is 0.775 and it never fades out.
        const auto level = model.activity > 0.0f ? 0.55f + 0.45f * model.activity : 1.0f;
        const auto c = TC::CorePalette::ACCENT_PURPLE.interpolatedWith (TC::CorePalette::ACCENT_PINK, 0.35f);
        const auto centre = dot.getCentre();
        juce::ColourGradient glow (c.withAlpha (0.45f * level), centre.x, centre.y, c.withAlpha (0.0f),
                                   centre.x + 1.6f * dot.getWidth(), centre.y, true);
        g.setGradientFill (glow);
        // A circle 14 px wide around the 5 px dot. The gradient reaches zero 8 px from the centre,
        // just beyond the circle's radius of 7.
        g.fillEllipse (dot.getX() - 0.9f * 5.0f, dot.getY() - 0.9f * 5.0f, 5.0f + 1.8f * 5.0f, 5.0f + 1.8f * 5.0f);
        g.setColour (c.withAlpha (level));
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 97));
        // A 1 px line is centred on its path, so a 4 px ellipse moved in by half a pixel fills the
        // same 5 px as the lit dot.
        g.drawEllipse (dot.getX() + 0.5f, dot.getY() + 0.5f, 4.0f, 4.0f, 1.0f);
    }
}

//==============================================================================
NavigationCardButton::NavigationCardButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
    setClickingTogglesState (true);
    setOpaque (false);

    surface = std::make_unique<CardSurface> (*this);
    // Added first, so the toggle and the glyph, which are added later, lie above it.
    addAndMakeVisible (*surface);

    powerToggle = std::make_unique<ToggleIconButtonComponent>();
    powerToggle->setDesignStyle (ToggleIconButtonComponent::Glass);
    powerToggle->setIconInset (Layout::toggleIconInset);
    powerToggle->setClickingTogglesState (true);
    powerToggle->onClick = [this]
    {
        // The toggle has already flipped when onClick runs, so its state is the new one.
        if (onPowerToggled)
            onPowerToggled (powerToggle->getToggleState());
    };
    // State changes also arrive for hovering and pressing; handlePowerStateChange filters out
    // those that leave the power state alone.
    powerToggle->onStateChange = [this] { handlePowerStateChange(); };
    addChildComponent (*powerToggle);
    powerToggle->setVisible (powerToggleVisible);
}

NavigationCardButton::~NavigationCardButton()
{
    // The tick's callback reaches the surface, the toggle and the glyph, so it is stopped before
    // they are destroyed. The toggle's callbacks capture this object and are cleared before the
    // toggle goes.
    hoverCheck.stop();

    if (powerToggle != nullptr)
        powerToggle->onClick = powerToggle->onStateChange = nullptr;

    glyph.reset();
    powerToggle.reset();
    surface.reset();
    onPowerToggled = nullptr;
    onExpandedChanged = nullptr;
}

// Wraps bare path data in a 24 by 24 SVG. The data is inserted as it stands, so it must be drawn
// for that grid and contain no double quotes.
juce::String NavigationCardButton::makeGlyphSvg (const juce::String& pathData)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
           "<path d=\"M0 0h24v24H0z\" fill=\"none\"/><path fill=\"white\" d=\""
         + pathData + "\"/></svg>";
}

void NavigationCardButton::refreshTooltip()
{
    if (displayMode == Mode::rail)
        refreshRailTooltip();
    else
        setTooltip (description);
}

void NavigationCardButton::setCardText (const juce::String& newTitle, const juce::String& newDescription,
                                        const juce::String& newEyebrow, const juce::String& newStatus)
{
    title = newTitle;
    description = newDescription;
    eyebrow = newEyebrow;
    status = newStatus;

    // The button text mirrors the title. The juce::Button constructor sets the text from the name,
    // so a card created with its title as name skips this the first time.
    if (getButtonText() != title)
    {
        setButtonText (title);
        repaint();
    }

    refreshTooltip();
    updateSurfaceModel();
}

// In the rail the toggle is a badge that exists only while the pointer is over the item; in the
// other modes it follows powerToggleVisible alone. Bounds are set when it appears, as resized
// leaves a hidden toggle where it was.
void NavigationCardButton::placePowerToggle()
{
    if (powerToggle == nullptr)
        return;

    const auto shown = powerToggleVisible && (displayMode != Mode::rail || pointerHovering);
    powerToggle->setVisible (shown);

    if (shown)
        powerToggle->setBounds (getPowerToggleBounds());
}

void NavigationCardButton::setPowerToggleVisible (bool shouldBeVisible)
{
    powerToggleVisible = shouldBeVisible;
    // Comes before resized, which positions the toggle only if it is already visible.
    placePowerToggle();
    resized();
    refreshTooltip();
    updateSurfaceModel();
}

void NavigationCardButton::setPowerToggleState (bool shouldBeOn, juce::NotificationType)
{
    // An unchanged state returns here, so a parameter and its switch that keep each other up to
    // date cannot call back and forth without end.
    if (powerToggle == nullptr || powerToggle->getToggleState() == shouldBeOn)
        return;

    // The toggle itself stays silent and its owner is called by hand below; with a notification
    // the click handler would report the same change as well.
    powerToggle->setToggleState (shouldBeOn, juce::dontSendNotification);
    handlePowerStateChange();

    if (onPowerToggled)
        onPowerToggled (shouldBeOn);

    updateSurfaceModel();
}

void NavigationCardButton::setPowerToggleStateSilently (bool shouldBeOn)
{
    if (powerToggle == nullptr || powerToggle->getToggleState() == shouldBeOn)
        return;

    // Used when the parameter has changed first. Because the toggle sends nothing, the rail
    // tooltip and the model have to be refreshed by hand.
    powerToggle->setToggleState (shouldBeOn, juce::dontSendNotification);
    handlePowerStateChange();
    updateSurfaceModel();
}

void NavigationCardButton::handlePowerStateChange()
{
    const auto state = powerToggle != nullptr && powerToggle->getToggleState();

    // The cache is kept up to date in all modes, though only the rail has something to redraw:
    // there the tooltip text, the dot and the glyph's strength depend on the power state, while
    // elsewhere the toggle shows it itself.
    if (state == cachedPowerState)
        return;

    cachedPowerState = state;

    if (displayMode == Mode::rail)
    {
        refreshRailTooltip();
        updateSurfaceModel();
    }
}

juce::Rectangle<int> NavigationCardButton::getPowerToggleBounds() const
{
    if (! powerToggleVisible)
        return {};

    const auto w = getWidth(), h = getHeight();

    switch (displayMode)
    {
        case Mode::tile:
            // Centred at the top of the tile, the same slot that resized gives the glyph, so a
            // tile should have one or the other.
            return { w / 2 - Layout::toggleSize / 2, Layout::insetY, Layout::toggleSize, Layout::toggleSize };
        case Mode::rail:
            // Hangs over the tile's top right corner by 3 px. In an item 40 wide the tile is 37
            // wide and the badge runs from x = 22 to 40, starting at y = 0.
            return { std::max (w - std::min (w, 3), 0) - 15, std::min (h, 3) - 3, 18, 18 };
        case Mode::card:
        case Mode::compact:
        default:
            // Centred on the title band: y = 7 + 10 - 12 = 5. Integer halves make 2 * (25 / 2) =
            // 24, so in a card 200 wide the toggle starts at 168 and ends at 193, leaving 7 px on
            // the right.
            return { w - Layout::toggleRightMargin - 2 * (Layout::toggleSize / 2),
                     Layout::insetY + Layout::titleHeight / 2 - Layout::toggleSize / 2, Layout::toggleSize, Layout::toggleSize };
    }
}

void NavigationCardButton::setDisplayMode (DisplayMode mode)
{
    if (mode == displayMode)
        return;

    // Assigned before any callback runs. The owner answers onExpandedChanged with a new layout,
    // which may set this same mode again; the check above then ends that nested call.
    displayMode = mode;

    if (mode == Mode::card)
    {
        hoverExpandEnabled = true;
    }
    else
    {
        // Modes other than card have a fixed size, so an expanded card is collapsed here at once,
        // without the collapse delay, and the owner is told.
        hoverExpandEnabled = false;
        collapsePending = false;

        if (expanded)
        {
            expanded = false;
            updateSurfaceModel();

            if (onExpandedChanged)
                onExpandedChanged (false);
        }
    }

    // The tick is restarted at the polling rate if the pointer is still here, since a pending
    // expand or collapse delay may no longer apply.
    if (pointerHovering)
        hoverCheck.start (33);
    else
        hoverCheck.stop();

    if (powerToggle != nullptr)
    {
        powerToggle->setIconInset (mode == Mode::rail ? Layout::railToggleIconInset : Layout::toggleIconInset);
        powerToggle->repaint();
    }

    // The glyph depends on the mode, the tooltip on mode and texts, and resized needs the toggle's
    // new visibility, so all are brought up to date after the mode is set.
    placePowerToggle();
    applyGlyphForMode();
    refreshTooltip();
    resized();
    updateSurfaceModel();
}

void NavigationCardButton::applyGlyphForMode()
{
    // The two paths are separate so that a card can have an icon in the rail and none in the
    // column.
    const auto& path = displayMode == Mode::rail ? railGlyphPath : cardGlyphPath;

    // The glyph is hidden, not destroyed, and is used again when a mode with a path returns.
    if (path.isEmpty())
    {
        glyphVisible = false;

        if (glyph != nullptr)
            glyph->setVisible (false);

        updateSurfaceModel();
        return;
    }

    if (glyph == nullptr)
    {
        glyph = std::make_unique<ToggleIconButtonComponent>();
        glyph->setDesignStyle (ToggleIconButtonComponent::Bare);
        glyph->setClickingTogglesState (false);
        // The glyph lies above the toggle and the surface, so it must not catch the clicks meant
        // for them.
        glyph->setInterceptsMouseClicks (false, false);
        glyph->setIconInset (6.0f);
        addChildComponent (*glyph);
    }

    glyph->setIconFromSvg (makeGlyphSvg (path));
    glyph->setVisible (true);
    glyphVisible = true;
    // A glyph made just now has no bounds yet; resized places it for the current mode.
    resized();
    updateSurfaceModel();
}

// The rail shows no text, so the tooltip carries it: the title in upper case, then the power word
// if there is a switch, then the status, with a middle dot between them, as in "LIMITER · On".
void NavigationCardButton::refreshRailTooltip()
{
    auto tip = LocaleCase::toUpper (title);
    const juce::String separator = juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + " ";

    if (powerToggleVisible)
        tip << separator << (getPowerToggleState() ? onText : offText);

    if (railStatusText.isNotEmpty())
        tip << separator << railStatusText;

    setTooltip (tip);
}

void NavigationCardButton::setRailStatusText (const juce::String& newStatus)
{
    // Called on each readout step, so an unchanged text returns early and leaves the tooltip
    // alone.
    if (newStatus == railStatusText)
        return;

    railStatusText = newStatus;
    refreshTooltip();
}

NavigationCardButton::Model NavigationCardButton::makeModel() const
{
    Model m;
    m.eyebrow = eyebrow;
    m.title = title;
    m.description = description;
    m.status = status;
    m.icon = icon;
    m.firstFlag = firstFlag;
    m.secondFlag = secondFlag;
    // The expanded flag flips before the owner has made the card taller. Checking the height keeps
    // the text at one line until there is room for more; resized then builds the model again.
    m.expandedForDetails = hoverExpandEnabled && expanded && getHeight() > collapsedHeight;
    m.powerToggleVisible = powerToggleVisible;
    m.pointerHovering = pointerHovering;
    m.glyphVisible = glyphVisible;
    m.displayMode = displayMode;
    m.activity = juce::jlimit (0.0f, 1.0f, activityLevel);
    m.powerOn = getPowerToggleState();
    m.selected = getToggleState();

    if (displayMode == Mode::rail)
        m.statusDot = { railWidth() - 10, 5, 5, 5 };

    return m;
}

void NavigationCardButton::updateSurfaceModel()
{
    if (surface == nullptr)
        return;

    surface->setModel (makeModel());

    // In the rail a switched-off feature has a faded icon, as its toggle is hidden there most of
    // the time.
    if (glyph != nullptr)
        glyph->setAlpha (displayMode == Mode::rail && powerToggleVisible && ! getPowerToggleState() ? 0.55f : 1.0f);
}

// In the rail the surface leaves a strip of up to 3 px free at the top and the right for the
// overhanging badge. An item of 40 by 36 gets a surface of 37 by 33 at y = 3, with its 32 px glyph
// at (2, 3).
void NavigationCardButton::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (surface != nullptr)
    {
        if (displayMode == Mode::rail)
            surface->setBounds (0, railTop(), railWidth(), std::max (h - railTop(), 0));
        else
            surface->setBounds (getLocalBounds());
    }

    if (powerToggle != nullptr && powerToggle->isVisible())
        powerToggle->setBounds (getPowerToggleBounds());

    if (glyph != nullptr)
    {
        if (displayMode == Mode::rail)
        {
            const auto top = railTop(), railHeight = std::max (h - top, 0);
            glyph->setBounds (railWidth() / 2 - 16, top + railHeight / 2 - 16, 32, 32);
        }
        else
        {
            glyph->setBounds (w / 2 - Layout::toggleSize / 2, Layout::insetY, Layout::toggleSize, Layout::toggleSize);
        }
    }

    updateSurfaceModel();
}

void NavigationCardButton::refreshThemeColours()
{
    if (surface != nullptr)
        surface->refreshThemeColours();
    if (powerToggle != nullptr)
        powerToggle->refreshThemeColours();
    if (glyph != nullptr)
        glyph->refreshThemeColours();
    repaint();
}

//==============================================================================
bool NavigationCardButton::railHitRegionContains (juce::Point<int> p) const
{
    // Must describe the same shape as hitTest. Once the badge is visible its overhang counts as
    // inside, so the pointer can move onto it without ending the hover that keeps it there.
    const auto tile = displayMode == Mode::rail ? juce::Rectangle<int> (0, railTop(), railWidth(), std::max (getHeight() - railTop(), 0))
                                                : getLocalBounds();

    if (tile.contains (p))
        return true;

    return powerToggle != nullptr && powerToggle->isVisible() && powerToggle->getBounds().contains (p);
}

// Asks for the live mouse position instead of trusting events: moving onto the power toggle, a
// child, sends the card a mouseExit although the pointer has not left it.
bool NavigationCardButton::isPointerActuallyInsideCard() const
{
    auto screen = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();

    if (scale != 1.0f)
        screen /= scale;

    if (displayMode == Mode::rail)
        return railHitRegionContains (getLocalPoint (nullptr, screen.roundToInt()));

    return getScreenBounds().contains (screen.roundToInt());
}

void NavigationCardButton::setPointerHovering (bool shouldHover)
{
    // Makes repeated calls from the tick free of cost; the toggle and the model are touched on a
    // real change.
    if (shouldHover == pointerHovering)
        return;

    pointerHovering = shouldHover;

    if (powerToggleVisible)
        placePowerToggle();
    else if (powerToggle != nullptr)
        powerToggle->setVisible (false);

    updateSurfaceModel();
}

void NavigationCardButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);

    if (displayMode == Mode::rail)
        toFront (false);

    setPointerHovering (true);
    hoverEnterMs = juce::Time::getMillisecondCounter();
    // Zero stands for "no exit recorded" and makes hoverTick start a fresh collapse count.
    hoverExitMs = 0;
    hoverCheck.start (33);

    if (hoverExpandEnabled)
    {
        // An expanded card has nothing to wait for; otherwise the tick is set to the expand delay
        // in place of the polling rate, and hoverTick compares the elapsed time itself.
        collapsePending = false;

        if (expanded)
            hoverCheck.stop();
        else
            hoverCheck.start (std::max (expandDelayMs, 1));
    }
}

void NavigationCardButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    const auto inside = isPointerActuallyInsideCard();
    setPointerHovering (inside);

    if (! inside)
        hoverExitMs = juce::Time::getMillisecondCounter();

    // If the pointer is really on the toggle, polling goes on, and a card that was waiting to
    // expand still does so, counted from hoverEnterMs.
    hoverCheck.start (33);

    if (hoverExpandEnabled)
    {
        // An expanded card waits collapseDelayMs before hoverTick looks again, so brushing past
        // the edge does not make the column jump.
        if (expanded)
        {
            collapsePending = true;
            hoverCheck.start (std::max (collapseDelayMs, 1));
        }
        else if (! inside)
        {
            hoverCheck.stop();
        }
    }
}

bool NavigationCardButton::hitTest (int x, int y)
{
    if (displayMode != Mode::rail)
        return juce::Button::hitTest (x, y);

    const auto top = railTop();

    if (x >= 0 && y >= top && y < getHeight() && x < railWidth())
        return true;

    return powerToggle != nullptr && powerToggle->isVisible() && powerToggle->getBounds().contains (x, y);
}

void NavigationCardButton::checkHover()
{
    hoverTick (isPointerActuallyInsideCard(), juce::Time::getMillisecondCounter());
}

// Takes the position and the time as arguments, so it can be run without a mouse or a clock. While
// the pointer is inside it may expand the card; once it is outside it may collapse it after the
// delay.
void NavigationCardButton::hoverTick (bool inside, juce::uint32 nowMs)
{
    setPointerHovering (inside);

    // Without expansion the tick just keeps the hover state true, and it ends once the pointer has
    // gone.
    if (! hoverExpandEnabled)
    {
        if (! inside)
            hoverCheck.stop();
        return;
    }

    if (inside)
    {
        collapsePending = false;
        hoverExitMs = 0;

        // Unsigned subtraction stays right when the millisecond counter wraps: entered at
        // 4294967040 and now at 100 gives 356 ms.
        if (! expanded && (juce::uint32) (nowMs - hoverEnterMs) >= (juce::uint32) expandDelayMs)
        {
            // Set before the callback, because the owner's layout reads the flag to choose the
            // card's height.
            expanded = true;
            updateSurfaceModel();

            if (onExpandedChanged)
                onExpandedChanged (true);
        }
        return;
    }

    if (! expanded)
    {
        collapsePending = false;
        hoverCheck.stop();
        return;
    }

    // Starts the count here when mouseExit did not record a time, for instance when it still found
    // the pointer inside. The test below then fails on this tick unless the delay is zero.
    if (! collapsePending || hoverExitMs == 0)
    {
        collapsePending = true;
        hoverExitMs = nowMs;
    }

    if ((juce::uint32) (nowMs - hoverExitMs) >= (juce::uint32) collapseDelayMs)
    {
        collapsePending = false;
        expanded = false;
        updateSurfaceModel();

        if (onExpandedChanged)
            onExpandedChanged (false);

        hoverCheck.stop();
    }
}
