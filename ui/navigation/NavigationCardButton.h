/*
 * Declares the navigation card, the surface that paints it and the model passed between them. The
 * button owns its surface, toggle and glyph, and keeps its settings in public fields that the
 * owner may write. Such a write has no effect on screen until a setter, resized or
 * updateSurfaceModel builds a new model. The owner gives the card its size: the card reports power
 * and expansion changes through two callbacks and expects to be laid out again.
 */
#pragma once

#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <functional>
#include <memory>

// One entry of the navigation column: a toggle button drawn as a rounded card with a title, a description,
// an optional glyph and an optional power switch. In the column a card grows while the pointer rests on it;
// in the narrow rail it is an icon tile with a status dot and a power badge that shows on hover.
class NavigationCardButton : public juce::Button,
                             public Theme::ThemeRefreshable
{
public:
    using Icon = int;

    // A card shows title and description and grows on hover, compact shows the title alone, a tile
    // centres the title below its icon, and the rail shows a glyph with a status dot.
    enum class DisplayMode : int
    {
        card = 0,
        compact = 1,
        tile = 3,
        rail = 4
    };

    struct CardLayout
    {
        // The painting code also uses 24 and 14 as literals for twice these insets, so they have
        // to change together.
        static constexpr int insetX = 12, insetY = 7, titleHeight = 20, titleGap = 3;
        static constexpr int toggleSize = 25, toggleRightMargin = 8, toggleGap = 6;
        static constexpr float toggleIconInset = 6.0f, railToggleIconInset = 4.0f;
        static constexpr float titleFontHeight = 14.0f, bodyFontHeight = 12.0f;
        static constexpr bool centreToggleVertically = false;
        static constexpr int descriptionLines = 1;
    };

    // What the surface paints.
    struct Model
    {
        juce::String eyebrow, title, description, status;
        Icon icon = 1;
        bool firstFlag = false, secondFlag = false;
        // True when the card is expanded and already taller than collapsedHeight.
        bool expandedForDetails = false;
        bool powerToggleVisible = false;
        bool pointerHovering = false;
        bool glyphVisible = false;
        DisplayMode displayMode = DisplayMode::card;
        // From 0 to 1; anything above 0 draws the glow in place of the selected look.
        float activity = 0.0f;
        bool powerOn = false;
        bool selected = false;
        // In surface coordinates, and empty outside the rail.
        juce::Rectangle<int> statusDot;
    };

    // Paints from its own copy of the model, but reads the toggle state from the owner, so it must
    // not outlive the card.
    class CardSurface : public RoundedPanelBase,
                        public Theme::ThemeRefreshable
    {
    public:
        explicit CardSurface (NavigationCardButton& owner);

        void setModel (const Model& newModel);
        const Model& getModel() const noexcept { return model; }
        const juce::String& getUpperTitle() const noexcept { return upperTitle; }
        // Grows when setModel converts the title, which makes the caching observable.
        int getUpperTitleComputations() const noexcept { return upperTitleComputations; }

        void paintContent (juce::Graphics&) override;
        void refreshThemeColours() override { repaint(); }

        // Where the description would go on a card of this size, empty when it is not drawn.
        static juce::Rectangle<int> descriptionArea (int width, int height, bool hasDescription, bool toggleVisible);

    private:
        void paintSelection (juce::Graphics&, juce::Rectangle<float> r, float radius) const;
        void paintTexts (juce::Graphics&) const;
        void paintStatusDot (juce::Graphics&) const;

        NavigationCardButton& card;
        Model model;
        juce::String upperTitle;
        int upperTitleComputations = 0;
        // Kept as members so that painting does not build fonts each time.
        juce::Font titleFont { CardLayout::titleFontHeight, juce::Font::bold };
        juce::Font bodyFont { CardLayout::bodyFontHeight, juce::Font::plain };
        juce::Font tileTitleFont { CardLayout::bodyFontHeight, juce::Font::bold };
    };

    explicit NavigationCardButton (const juce::String& componentName);
    ~NavigationCardButton() override;

    void setCardText (const juce::String& newTitle, const juce::String& newDescription, const juce::String& newEyebrow,
                      const juce::String& newStatus);
    void setDisplayMode (DisplayMode mode);
    void setPowerToggleVisible (bool shouldBeVisible);
    // Calls onPowerToggled when the state changes, whatever the notification argument.
    void setPowerToggleState (bool shouldBeOn, juce::NotificationType notification = juce::sendNotification);
    // Mirrors a state without calling onPowerToggled: nothing is written back.
    void setPowerToggleStateSilently (bool shouldBeOn);
    // False as well when there is no toggle.
    bool getPowerToggleState() const noexcept { return powerToggle != nullptr && powerToggle->getToggleState(); }
    juce::Rectangle<int> getPowerToggleBounds() const;
    void applyGlyphForMode();
    void refreshRailTooltip();
    void updateSurfaceModel();
    void setRailStatusText (const juce::String& text);
    void refreshTooltip();

    DisplayMode getDisplayMode() const noexcept { return displayMode; }
    bool isExpanded() const noexcept { return expanded; }
    bool isCollapsePending() const noexcept { return collapsePending; }
    bool isPointerHovering() const noexcept { return pointerHovering; }
    bool isGlyphVisible() const noexcept { return glyphVisible; }
    ToggleIconButtonComponent* getPowerToggle() const noexcept { return powerToggle.get(); }
    // Null until a mode with a non-empty glyph path has been applied.
    ToggleIconButtonComponent* getGlyph() const noexcept { return glyph.get(); }
    CardSurface& getSurface() noexcept { return *surface; }
    Model makeModel() const;

    // The pointer's state as the hover logic sees it; tests drive the logic through these.
    void setPointerHovering (bool shouldHover);
    void hoverTick (bool inside, juce::uint32 nowMs);
    bool railHitRegionContains (juce::Point<int> p) const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void resized() override;
    void refreshThemeColours() override;

    juce::String eyebrow, title, description, status;
    Icon icon = 1;
    bool firstFlag = false, secondFlag = false;
    // A new path is picked up by applyGlyphForMode or by the next change of mode.
    juce::String cardGlyphPath, railGlyphPath;
    juce::String onText { "On" }, offText { "Off" };
    juce::String railStatusText;
    // setDisplayMode overwrites this on a change of mode: on for card, off for the others.
    bool hoverExpandEnabled = true;
    bool expanded = false;
    bool collapsePending = false;
    bool pointerHovering = false;
    float activityLevel = 0.0f;
    // Millisecond counter values; a zero exit time means that none was recorded.
    juce::uint32 hoverEnterMs = 0, hoverExitMs = 0;
    int expandDelayMs = 560, collapseDelayMs = 150;
    // The owner picks one of these in its layout. collapsedHeight also decides when the longer
    // description may be drawn.
    int collapsedHeight = 62, expandedHeight = 96;
    bool powerToggleVisible = true;

    // Runs for a click on the switch and for setPowerToggleState, not for the silent setter.
    std::function<void (bool)> onPowerToggled;
    // Runs after the expanded flag has changed, so the callback can lay out straight away.
    std::function<void (bool)> onExpandedChanged;

    static juce::String makeGlyphSvg (const juce::String& pathData);

protected:
    // Empty because the child surface does the painting.
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    void checkHover();
    bool isPointerActuallyInsideCard() const;
    void handlePowerStateChange();
    void placePowerToggle();
    // The width without the 3 px overhang of the badge: 40 gives 37, and 3 or less gives 0.
    int railWidth() const noexcept { return std::max (getWidth() - std::min (getWidth(), 3), 0); }
    int railTop() const noexcept { return std::min (getHeight(), 3); }

    DisplayMode displayMode = DisplayMode::card;
    bool glyphVisible = false;
    // The last state handled, used to tell a power change from a mere hover or press.
    bool cachedPowerState = false;

    std::unique_ptr<CardSurface> surface;
    std::unique_ptr<ToggleIconButtonComponent> powerToggle;
    std::unique_ptr<ToggleIconButtonComponent> glyph;
    // Declared after the components its callback uses, so it is destroyed before them.
    Tick hoverCheck { *this, [this] { checkHover(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (NavigationCardButton)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationCardButton)
};
