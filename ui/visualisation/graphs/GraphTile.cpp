/*
 * Lays out a header strip and a hosted component, and turns mouse and button input into callbacks
 * for the tile's owner. Clicks pass through the three buttons' handlers, while presses on the free
 * part of the strip run through mouseDown, mouseDrag and mouseUp, which share titlePressed and
 * titleDragging. The tile never moves, removes or locks itself: it reports the wish and waits for
 * the owner to act.
 */
#include "ui/visualisation/graphs/GraphTile.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <tuple>

namespace
{
std::unique_ptr<HorizontalButton> makeTileButton (const juce::String& text, bool toggles)
{
    auto button = std::make_unique<HorizontalButton> (text);
    button->setStateTexts (text, text);
    button->setClickingTogglesState (toggles);
    button->setFontHeight (10.0f);
    return button;
}
} // namespace

GraphTile::GraphTile (GraphKind kindToHost, const juce::String& title, std::unique_ptr<juce::Component> hosted)
    : kind (kindToHost), content (std::move (hosted))
{
    setBorderThickness (1.4f);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    // Presses on the title must fall through to the tile, whose own mouse methods start the drag.
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    lockButton = makeTileButton ("LOCK", true);
    openButton = makeTileButton ("OPEN", false);
    removeButton = makeTileButton ("X", false);
    // Each callback is looked up at click time, so the owner may set or clear it after
    // construction. The click flips the button's toggle state but not locked, which changes in
    // setLocked alone.
    lockButton->onClick = [this] { if (onLockToggled) onLockToggled (lockButton->getToggleState()); };
    openButton->onClick = [this] { if (onOpenClicked) onOpenClicked(); };
    removeButton->onClick = [this] { if (onRemoveClicked) onRemoveClicked(); };
    addAndMakeVisible (*lockButton);
    addAndMakeVisible (*openButton);
    addAndMakeVisible (*removeButton);

    if (content != nullptr)
        addAndMakeVisible (*content);

    // Must come after the buttons are made, because it dereferences all three.
    refreshThemeColours();
}

GraphTile::~GraphTile()
{
    // The handlers capture this, so they are cut before any member goes. The content is then
    // destroyed while the label and buttons still exist.
    lockButton->onClick = nullptr;
    openButton->onClick = nullptr;
    removeButton->onClick = nullptr;
    content.reset();
}

void GraphTile::clearCallbacks()
{
    onOpenClicked = nullptr;
    onRemoveClicked = nullptr;
    onLockToggled = nullptr;
    onTitleDragStart = nullptr;
    onTitleDrag = nullptr;
    onTitleDragEnd = nullptr;
}

void GraphTile::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    // No notification is sent, so the owner can call setLocked from onLockToggled without setting
    // off another round.
    lockButton->setToggleState (locked, juce::dontSendNotification);
    setMouseCursor (locked ? juce::MouseCursor::NormalCursor : juce::MouseCursor::DraggingHandCursor);
    repaint();
}

void GraphTile::resized()
{
    // The clamps keep every size at zero or above for a tiny tile. At 300 x 200, w is 288, h is
    // 188, the strip takes 24 and the gap 4, which leaves the content 160 high from y = 34.
    const auto w = std::max (getWidth() - 2 * margin, 0);
    const auto h = std::max (getHeight() - 2 * margin, 0);
    const auto t = std::min (h, titleHeight);
    const auto g = std::min (h - t, 4);

    auto left = w;
    auto right = margin + w;
    // Cuts a piece off the right end of the free width, never more than is left; right then holds
    // the x of that piece. With w = 288, X lands at 268, OPEN (52) at 212 and LOCK (48) at 160,
    // and the title keeps 148.
    auto take = [&] (int width)
    {
        const auto taken = std::min (std::max (width, 0), left);
        left -= taken;
        right -= taken;
        return taken;
    };

    // A narrow header drops LOCK, then OPEN, so that every button it keeps has its full width and the
    // title keeps room to be read; the remove button always stays.
    // LOCK and OPEN widen to what a longer label needs at its smallest face.
    constexpr int removeW = 26, titleRoom = 70;
    const auto openW = std::max (52, openButton->widthToShowLabel()), lockW = std::max (48, lockButton->widthToShowLabel());
    // With the smallest button widths OPEN needs w >= 158 and LOCK w >= 210, so LOCK is never
    // shown without OPEN.
    const auto showOpen = w >= removeW + 4 + openW + 6 + titleRoom;
    const auto showLock = w >= removeW + 4 + openW + 4 + lockW + 6 + titleRoom;

    const auto removeWidth = take (std::min (w, removeW));
    removeButton->setBounds (right, margin, removeWidth, t);

    // The order matters: pieces are taken from the right, so OPEN ends up next to X and LOCK to
    // the left of it.
    for (auto [button, width, shown] : { std::tuple { openButton.get(), openW, showOpen }, std::tuple { lockButton.get(), lockW, showLock } })
    {
        button->setVisible (shown);

        if (! shown)
        {
            button->setBounds ({});
            continue;
        }

        take (4);
        const auto taken = take (width);
        button->setBounds (right, margin, taken, t);
    }

    take (6);
    titleLabel.setBounds (margin, margin, left, t);

    if (content != nullptr)
        content->setBounds (margin, margin + t + g, w, h - t - g);
}

void GraphTile::paintContent (juce::Graphics& g)
{
    if (! locked)
        return;
    // The cast picks the 0 to 255 overload of withAlpha; 0x59 is 89, about 35 %.
    g.setColour (TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0x59));
    g.drawRoundedRectangle (2.5f, 2.5f, (float) std::max (getWidth() - 5, 0), (float) std::max (getHeight() - 5, 0), 13.0f, 1.5f);
}

void GraphTile::refreshThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    openButton->refreshThemeColours();
    lockButton->refreshThemeColours();
    removeButton->refreshThemeColours();
    // The cast also yields null for empty content, so no separate test is needed.
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (content.get()))
        themed->refreshThemeColours();
    repaint();
}

// Gives the pointer in the parent's coordinates, which stay steady if the tile itself is moved
// during the drag. Without a parent it falls back to the tile's own position.
juce::Point<int> GraphTile::toParent (const juce::MouseEvent& e) const
{
    if (auto* parent = getParentComponent())
        return parent->getLocalPoint (this, e.getPosition());
    return getPosition();
}

void GraphTile::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (! locked && insideTitleStrip (e.getPosition()) ? juce::MouseCursor::DraggingHandCursor
                                                                   : juce::MouseCursor::NormalCursor);
}

void GraphTile::mouseDown (const juce::MouseEvent& e)
{
    // Lock and strip are tested at the press; mouseDrag then relies on this flag, wherever the
    // pointer goes.
    titlePressed = ! locked && insideTitleStrip (e.getPosition());
    titleDragging = false;
}

void GraphTile::mouseDrag (const juce::MouseEvent& e)
{
    if (! titlePressed)
        return;

    if (! titleDragging)
    {
        // Small jitter stays a click: an offset of (2, 2) is about 2.8 and is ignored, (3, 3) is
        // about 4.2 and starts the drag. Once started, moving back does not cancel it.
        if (juce::roundToInt (e.getPosition().getDistanceFrom (e.getMouseDownPosition())) < dragThreshold)
            return;
        titleDragging = true;
        if (onTitleDragStart)
            onTitleDragStart();
    }

    if (onTitleDrag)
        onTitleDrag (toParent (e));
}

void GraphTile::mouseUp (const juce::MouseEvent& e)
{
    const auto wasDragging = titleDragging;
    // The flags are reset before the callback, so the tile is already idle when the owner reacts.
    // A press that never became a drag ends without a callback.
    titlePressed = titleDragging = false;
    if (wasDragging && onTitleDragEnd)
        onTitleDragEnd (toParent (e));
}
