/*
 * Declares one juce::Button that tracks its inner controls as plain rectangles and flags instead
 * of child components. Owner-side setters store a value and ask for a repaint; updateLayout places
 * the rectangles, and findHotArea turns a point into an area code. The area getters therefore give
 * the result of the last layout, not of the last setter. The label runs on a path of its own,
 * where a Tick drives stepScroll between paints.
 */
#pragma once

#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/text/MarqueeTextState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The preset strip's pill: an upper-case scrolling label with up to ten hot areas of its own (a menu toggle,
// up and down arrows, four slot letters, copy, undo and redo). A press on the body is an ordinary click; every
// hot area reports through its callback, and what the pill shows of them is pushed in by the owner.
class HorizontalButtonWDualToggle : public juce::Button,
                                    public Theme::ThemeRefreshable
{
public:
    // The values double as indices into the per-button arrays below, so they must stay contiguous
    // from 0 and their count must equal numProductStateButtons. getProductStateArea casts the
    // value straight to an index without a range check.
    enum ProductStateActionButton : int
    {
        SlotA = 0,
        SlotB = 1,
        SlotC = 2,
        SlotD = 3,
        Copy = 4,
        Undo = 5,
        Redo = 6
    };

    static constexpr int numProductStateButtons = 7;
    // The gap before 10 keeps the codes apart: 10 plus a ProductStateActionButton value runs from
    // 10 to 16 and can't collide with the three toggles at 0 to 2, nor with noArea.
    static constexpr int noArea = -1, menuArea = 0, upArea = 1, downArea = 2, productStateAreaBase = 10;

    explicit HorizontalButtonWDualToggle (const juce::String& name);
    ~HorizontalButtonWDualToggle() override;

    std::function<void (bool)> onUpArrowToggle, onDownArrowToggle, onMenuToggle;
    std::function<void (ProductStateActionButton)> onProductStateAction;

    std::array<juce::String, numProductStateButtons> productStateTooltips;
    juce::String upArrowTooltip, downArrowTooltip, menuToggleTooltip;

    // This setter and those below it store first and then call repaint. The areas don't move until
    // updateLayout runs, so a caller that needs them before the next paint must call it.
    void setLabelFontHeight (float height) { labelFontHeight = height; repaint(); }
    void setUpArrowVisible (bool visible) { upArrow.visible = visible; repaint(); }
    void setDownArrowVisible (bool visible) { downArrow.visible = visible; repaint(); }
    void setMenuToggleVisible (bool visible) { menuToggle.visible = visible; repaint(); }
    void setProductStateButtonsVisible (bool visible) { productStateButtonsVisible = visible; repaint(); }
    void setCopyArmed (bool armed) { copyArmed = armed; repaint(); }
    void setLabelDimmed (bool dimmed) { labelDimmed = dimmed; repaint(); }
    void setCurrentSlot (int slot) { currentSlot = slot; repaint(); }
    void setSlotHasState (int slot, bool hasState);

    void setUpArrowState (bool on) { setToggleOn (upArrow, on); }
    void setDownArrowState (bool on) { setToggleOn (downArrow, on); }
    void setMenuToggleState (bool on) { setToggleOn (menuToggle, on); }

    // The three state getters read the stored flag, so they answer correctly even while the toggle
    // is hidden.
    bool getUpArrowState() const noexcept { return upArrow.on; }
    bool getDownArrowState() const noexcept { return downArrow.on; }
    bool getMenuToggleState() const noexcept { return menuToggle.on; }
    int getHoveredArea() const noexcept { return hoveredArea; }

    // Static because it reads no member: whatever the arrow's look depends on comes in as an
    // argument.
    static void drawArrowButton (juce::Graphics&, const juce::Rectangle<float>& area, bool selected, const juce::Drawable* icon,
                                 bool hovered, int circularBacking, float idleInset, float activeInset, float iconOffset);
    void drawProductStateActionButton (juce::Graphics&, ProductStateActionButton button, const juce::Rectangle<float>& area,
                                       const juce::Drawable* icon, bool hovered);

    // Places the hot areas and the label for the current size; every paint does this first.
    void updateLayout();
    juce::Rectangle<float> getMenuToggleArea() const noexcept { return menuToggle.area; }
    juce::Rectangle<float> getUpArrowArea() const noexcept { return upArrow.area; }
    juce::Rectangle<float> getDownArrowArea() const noexcept { return downArrow.area; }
    // The rectangle is empty until a layout has placed it, and an empty rectangle contains no
    // point.
    juce::Rectangle<float> getProductStateArea (ProductStateActionButton b) const noexcept { return productStateAreas[(size_t) b]; }
    juce::Rectangle<int> getLabelArea() const noexcept { return labelArea; }
    const MarqueeTextState& getMarquee() const noexcept { return marquee; }
    const juce::String& getDisplayText() const noexcept { return displayText; }

    // The code of the first visible hot area holding the point, or noArea.
    int findHotArea (juce::Point<float> position) const;

    juce::String getTooltip() override;
    void refreshThemeColours() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // JUCE calls these two when the component's own visibility or its chain of parents changes,
    // which are moments when it can start or stop being on screen.
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    bool hitTest (int x, int y) override;

    bool isTicking() const noexcept { return scrollTick.isRunning(); }

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // One on/off hot area. It starts hidden, so the owner has to show each toggle it wants. The
    // unique_ptr makes the struct movable but not copyable, hence the references passed to
    // setToggleOn.
    struct HotToggle
    {
        bool visible = false;
        bool on = false;
        juce::Rectangle<float> area;
        std::unique_ptr<juce::Drawable> icon;
        juce::String svgText;
    };

    void setToggleOn (HotToggle& toggle, bool on);
    void synchroniseLabel();
    void updateScrollTick();
    void stepScroll();
    juce::Point<float> pointerPosition() const;

    float labelFontHeight = 14.0f;
    HotToggle upArrow, downArrow, menuToggle;
    bool productStateButtonsVisible = false;
    bool copyArmed = false;
    bool labelDimmed = false;
    // -1 lies outside SlotA to SlotD (0 to 3), so no slot is current until the owner names one.
    int currentSlot = -1;
    std::array<juce::Rectangle<float>, numProductStateButtons> productStateAreas;
    std::array<std::unique_ptr<juce::Drawable>, numProductStateButtons> productStateIcons;
    std::array<juce::String, numProductStateButtons> productStateSvgTexts;
    std::array<bool, 4> slotHasState {};
    int hoveredArea = noArea;
    MarqueeTextState marquee;
    juce::String cachedText, displayText;
    float cachedFontHeight = 0.0f;
    juce::Rectangle<int> labelArea;
    juce::Font labelFont { 14.0f, juce::Font::bold };
    // Keep this after the data members above. Members are destroyed in reverse order, so the tick
    // and its lambda, which holds this, go before the marquee, text and font that are declared
    // earlier.
    Tick scrollTick { *this, [this] { stepScroll(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalButtonWDualToggle)
};
