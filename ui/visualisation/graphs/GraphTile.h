/*
 * Connects a hosted component, which the tile owns, with an owner that decides what opening,
 * removing, locking and dragging mean. Input leaves through the callbacks, and the lock state
 * comes back in through setLocked, the one place that changes isLocked().
 */
#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphLayoutState.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <functional>
#include <memory>

// One tile of the graph panel: a card with a title strip (title, LOCK, OPEN, X) above the hosted view.
// The title strip of an unlocked tile is the handle for dragging the tile elsewhere.
class GraphTile : public RoundedPanelBase,
                  public Theme::ThemeRefreshable
{
public:
    static constexpr int margin = 6;
    static constexpr int titleHeight = 24;
    static constexpr int dragThreshold = 4;

    // Takes ownership of content, which may be null; getContent then returns null as well.
    GraphTile (GraphKind kind, const juce::String& title, std::unique_ptr<juce::Component> content);
    ~GraphTile() override;

    // Any of these callbacks may stay empty, as each is tested before its call.
    std::function<void()> onOpenClicked;
    std::function<void()> onRemoveClicked;
    std::function<void (bool)> onLockToggled;
    // A drag runs as one start, one or more drag calls, then one end, with points in the parent's
    // coordinates.
    std::function<void()> onTitleDragStart;
    std::function<void (juce::Point<int>)> onTitleDrag;
    std::function<void (juce::Point<int>)> onTitleDragEnd;

    GraphKind getKind() const noexcept { return kind; }
    juce::Component* getContent() const noexcept { return content.get(); }
    bool isLocked() const noexcept { return locked; }
    void setLocked (bool shouldBeLocked);
    void clearCallbacks();

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    HorizontalButton& getLockButton() noexcept { return *lockButton; }
    HorizontalButton& getOpenButton() noexcept { return *openButton; }
    HorizontalButton& getRemoveButton() noexcept { return *removeButton; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;

private:
    // Covers the full width for y from 6 to 29; the buttons are children and receive their own
    // presses.
    bool insideTitleStrip (juce::Point<int> p) const noexcept { return p.y >= margin && p.y < margin + titleHeight; }
    juce::Point<int> toParent (const juce::MouseEvent& e) const;

    GraphKind kind;
    juce::Label titleLabel;
    // Made in the constructor and never replaced, so the methods use them without null checks.
    std::unique_ptr<HorizontalButton> lockButton, openButton, removeButton;
    std::unique_ptr<juce::Component> content;
    bool locked = false;
    bool titlePressed = false;
    // Set once the threshold is passed, and true only while titlePressed is true.
    bool titleDragging = false;

    JUCE_DECLARE_NON_COPYABLE (GraphTile)
};
