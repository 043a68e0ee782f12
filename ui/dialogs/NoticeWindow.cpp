#include "ui/dialogs/NoticeWindow.h"

#include "platform/WindowPlacement.h"
#include "ui/dialogs/CustomNoticeDialog.h"

namespace
{
// The notices open now. Owned by what the framework destroys as it shuts down (the application quitting, a
// host unloading the plug-in), so a notice left open goes while the desktop it is on is still there.
struct OpenNotices : public juce::DeletedAtShutdown
{
    ~OpenNotices() override
    {
        open.clear();
        if (kept == this)
            kept = nullptr;
    }

    static std::vector<std::unique_ptr<NoticeWindow>>& list()
    {
        if (kept == nullptr)
            kept = new OpenNotices();
        return kept->open;
    }

    static void forget (NoticeWindow* notice)
    {
        if (kept == nullptr)
            return;
        auto& open = kept->open;
        open.erase (std::remove_if (open.begin(), open.end(), [notice] (const auto& n) { return n.get() == notice; }), open.end());
    }

    static void closeAll() { delete kept; }

    std::vector<std::unique_ptr<NoticeWindow>> open;
    static inline OpenNotices* kept = nullptr;
};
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
    if (card != nullptr)
        card->setBounds (getLocalBounds());
}

NoticeWindow& NoticeWindow::show (const juce::String& title, const juce::String& message)
{
    auto& notice = *OpenNotices::list().emplace_back (std::make_unique<NoticeWindow> (title));

    // OK takes the card off this window and posts the callback: the window goes then.
    notice.card = CustomNoticeDialog::show (&notice, title, message, [safe = juce::Component::SafePointer<NoticeWindow> (&notice)]
    {
        if (safe != nullptr)
            OpenNotices::forget (safe.getComponent());
    });
    notice.resized();

    std::vector<juce::Rectangle<int>> others;
    for (const auto& open : OpenNotices::list())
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
    if (OpenNotices::kept != nullptr)
        for (const auto& notice : OpenNotices::kept->open)
            open.add (notice.get());
    return open;
}

void NoticeWindow::closeAll()
{
    OpenNotices::closeAll();
}
