/*
 * Opens notices as small desktop windows and owns them in one static list until they are closed.
 * show adds a window to the list, puts the card in it, places it clear of the list's other entries
 * and then makes it visible. Erasing an entry destroys its window, which is how both OK and
 * closeAll end a notice.
 */
#include "update/NoticeWindow.h"

#include "platform/WindowPlacement.h"
#include "ui/presets/CustomNoticeDialog.h"

namespace
{
std::vector<std::unique_ptr<NoticeWindow>>& notices()
{
    static std::vector<std::unique_ptr<NoticeWindow>> open;
    return open;
}

void forget (NoticeWindow* notice)
{
    auto& open = notices();
    // This destroys the window, so the pointer passed in must not be used afterwards.
    open.erase (std::remove_if (open.begin(), open.end(), [notice] (const auto& kept) { return kept.get() == notice; }), open.end());
}
} // namespace

NoticeWindow::NoticeWindow (const juce::String& title)
{
    setName (title);
    setOpaque (false);
    setSize (width, height);
}

NoticeWindow::~NoticeWindow()
{
    card.reset();
}

void NoticeWindow::resized()
{
    // The constructor's setSize gets here before there is a card; show calls resized again once it
    // has set one.
    if (card != nullptr)
        card->setBounds (getLocalBounds());
}

NoticeWindow& NoticeWindow::show (const juce::String& title, const juce::String& message)
{
    // The reference is to the window itself, not to the list's slot, so it stays valid when the
    // vector grows.
    auto& notice = *notices().emplace_back (std::make_unique<NoticeWindow> (title));

    // OK takes the card off this window and posts the callback: the window goes then.
    notice.card = CustomNoticeDialog::show (&notice, title, message, [safe = juce::Component::SafePointer<NoticeWindow> (&notice)]
    {
        // closeAll may have destroyed the window before the posted callback runs.
        if (safe != nullptr)
            forget (safe.getComponent());
    });
    notice.resized();

    std::vector<juce::Rectangle<int>> others;
    for (const auto& open : notices())
        if (open.get() != &notice && open->isShowing())
            others.push_back (open->getScreenBounds());

    WindowPlacement::Request placement;
    placement.size = { width, height };
    placement.limits = { width, height, width, height, 0.0 };
    placement.owner = WindowPlacement::ownerBoundsOf (juce::TopLevelWindow::getActiveTopLevelWindow());
    placement.openWindows = others;
    WindowPlacement::apply (notice, placement);

    notice.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    notice.setAlwaysOnTop (true);
    notice.setVisible (true);
    notice.toFront (true);
    return notice;
}

juce::Array<NoticeWindow*> NoticeWindow::openNotices()
{
    juce::Array<NoticeWindow*> open;
    for (const auto& notice : notices())
        open.add (notice.get());
    return open;
}

void NoticeWindow::closeAll()
{
    notices().clear();
}
