/*
 * Puts the processor's editor in a desktop window and ties the window's life to that of the
 * plug-in holder. The constructor makes the holder first, then the editor as owned content, and
 * only then takes the saved position and shows itself; the destructor writes position and state
 * before it takes the same things down. Size limits flow from the editor to the window, and
 * resized() holds to them sizes that come from outside. Input mute lives in the holder's value,
 * and changes made through setMuteInput() are announced to registered listeners on the message
 * thread.
 */
#include "standalone/CustomStandaloneFilterWindow.h"

#include "platform/files/KeptFiles.h"
#include "platform/WindowPlacement.h"
#include "platform/pacing/MessageThreadCall.h"
#include "standalone/AudioSettingsDrawerPanel.h"
#include "standalone/StateFiles.h"
#include "ui/editor/MasterEditor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/NoticeWindow.h"

// The last base argument keeps the window off the desktop during construction; addToDesktop() puts
// it there once its bounds are known.
CustomStandaloneFilterWindow::CustomStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                                                            CustomStandalonePluginHolder::Options holderOptions)
    : juce::DocumentWindow (title, backgroundColour, minimiseButton | closeButton, false)
{
    getInstanceRef() = this;
    holder = std::make_unique<CustomStandalonePluginHolder> (std::move (holderOptions));

    auto* processor = holder->getProcessor();

    // Its native window is made only once the window has the editor's size and its place (below). Made
    // before, at the size of the framework's own frame and content, the display server's late word of that
    // size would make the content larger by the frame.
    setUsingNativeTitleBar (true);

    if (auto* editor = processor->createEditorIfNeeded())
        setContentOwned (editor, true);

    if (auto* editor = processor->getActiveEditor())
    {
        setResizable (editor->isResizable(), false);
        followEditorResizeLimits();

        if (auto* master = dynamic_cast<MasterEditor*> (editor))
        {
            // The editor stores this callback, so it holds a SafePointer, which turns null once
            // the window is deleted, instead of a bare this.
            master->onResizeLimitsChanged = [window = juce::Component::SafePointer (this)]
            {
                if (window != nullptr)
                    window->followEditorResizeLimits();
            };
            master->setStandaloneHost (this);
        }
    }

    restoreWindowPosition();
    addToDesktop();
    setVisible (true);
    // Comes after restoreWindowPosition(), which fills in windowStateProblem.
    tellOfUnreadableState();
}

CustomStandaloneFilterWindow::~CustomStandaloneFilterWindow()
{
    // Both saves come first because they need the window's bounds, the editor as content and the
    // holder. A quit that only stops the message loop never passes closeButtonPressed(), so the
    // state is written here too.
    saveWindowPosition();
    savePluginState();
    holder->releaseProcessor();

    if (auto* processor = holder->getProcessor())
        if (auto* editor = processor->getActiveEditor())
        {
            if (auto* master = dynamic_cast<MasterEditor*> (editor))
                master->onResizeLimitsChanged = nullptr;

            // The processor must drop its active editor before that editor is deleted; the
            // framework's editor destructor asserts this.
            processor->editorBeingDeleted (editor);
        }

    // Deletes the owned editor while the holder still exists, since an editor keeps a reference to
    // its processor.
    clearContentComponent();
    holder.reset();
    getInstanceRef() = nullptr;
}

void CustomStandaloneFilterWindow::followEditorResizeLimits()
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent());
    auto* editorLimits = editor != nullptr ? editor->getConstrainer() : nullptr;

    // With no editor, or one without a constrainer, the window keeps the limits it has.
    if (editorLimits == nullptr)
        return;

    // The editor's limits cover its own area, the window's cover the border as well: an editor
    // minimum of 800 with borders of 4 left and right gives a window minimum of 808.
    const auto border = getContentComponentBorder();
    setResizeLimits (editorLimits->getMinimumWidth() + border.getLeftAndRight(), editorLimits->getMinimumHeight() + border.getTopAndBottom(),
                     editorLimits->getMaximumWidth() + border.getLeftAndRight(), editorLimits->getMaximumHeight() + border.getTopAndBottom());

    // The window manager reads the size hints when the native window's bounds are set.
    if (auto* peer = getPeer(); peer != nullptr && ! isFullScreen() && ! isMinimised())
        peer->setBounds (peer->getBounds(), false);
}

void CustomStandaloneFilterWindow::paint (juce::Graphics& g)
{
    if (auto* content = getContentComponent(); content != nullptr && content->isVisible())
        g.excludeClipRegion (content->getBounds());

    // A repaint that lies wholly under the editor leaves nothing in the clip, so the background is
    // not drawn at all.
    if (! g.isClipEmpty())
        juce::DocumentWindow::paint (g);
}

void CustomStandaloneFilterWindow::closeButtonPressed()
{
    savePluginState();
    juce::MessageManager::getInstance()->stopDispatchLoop();
}

// The editor keeps its size in the state a moment after a resize; a quit within that moment keeps it too.
void CustomStandaloneFilterWindow::savePluginState()
{
    if (auto* master = dynamic_cast<MasterEditor*> (getContentComponent()))
        master->keepCurrentSize();

    holder->savePluginState();
}

void CustomStandaloneFilterWindow::resized()
{
    if (auto* limits = getConstrainer(); limits != nullptr && ! isFullScreen() && ! isMinimised())
    {
        // The inner max keeps the upper bound from falling below the lower one, which jlimit
        // requires. With limits of 800 to 1600, a width of 2000 becomes 1600; setSize() then calls
        // resized() again, and this time the width matches and the layout runs.
        const auto width = juce::jlimit (limits->getMinimumWidth(), std::max (limits->getMinimumWidth(), limits->getMaximumWidth()), getWidth());
        const auto height = juce::jlimit (limits->getMinimumHeight(), std::max (limits->getMinimumHeight(), limits->getMaximumHeight()), getHeight());

        // Setting the size lays the window out again.
        if (width != getWidth() || height != getHeight())
            return setSize (width, height);
    }

    juce::DocumentWindow::resized();
}

CustomStandaloneFilterWindow*& CustomStandaloneFilterWindow::getInstanceRef()
{
    static CustomStandaloneFilterWindow* instance = nullptr;
    return instance;
}

std::unique_ptr<StandaloneHost::AudioSettingsContent> CustomStandaloneFilterWindow::createAudioSettingsContent (juce::AudioProcessorValueTreeState& state)
{
    return std::make_unique<AudioSettingsDrawerPanel> (state, &holder->getDeviceManager(), this);
}

bool CustomStandaloneFilterWindow::isInputMuted() const
{
    // The instance is published before the holder is made, so a call can arrive while there is
    // none; that counts as not muted.
    return holder != nullptr && (bool) holder->getShouldMuteInput().getValue();
}

void CustomStandaloneFilterWindow::setMuteInput (bool shouldBeMuted)
{
    if (! MessageThreadCheck::isMessageThread())
    {
        // Everything happens on delivery, so only listeners still registered then are told.
        MessageThreadCall::post (*this, [shouldBeMuted] (CustomStandaloneFilterWindow& window) { window.setMuteInput (shouldBeMuted); });
        return;
    }

    // Read before the write, or no change would ever be seen. Muting when already muted tells
    // nobody, so a listener that answers by setting the same value again starts no loop.
    const auto wasMuted = isInputMuted();

    if (holder != nullptr)
        holder->getShouldMuteInput() = shouldBeMuted;

    if (wasMuted != shouldBeMuted)
        notifyMuteInputListeners (shouldBeMuted);
}

void CustomStandaloneFilterWindow::addMuteInputListener (MuteInputListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    // A listener added twice is kept once, so a single removal is enough.
    if (listener != nullptr)
        muteInputListeners.addIfNotAlreadyThere (listener);
}

void CustomStandaloneFilterWindow::removeMuteInputListener (MuteInputListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    muteInputListeners.removeFirstMatchingValue (listener);
}

void CustomStandaloneFilterWindow::notifyMuteInputListeners (bool isMuted)
{
    // The callbacks run on a copy and without the lock, so a listener may add or remove listeners
    // from inside its callback. One added meanwhile is not told of this change.
    juce::Array<MuteInputListener*> listeners;

    {
        const juce::ScopedLock sl (listenerLock);
        listeners = muteInputListeners;
    }

    for (auto* listener : listeners)
    {
        // A listener that left during this announcement may already be gone.
        bool stillRegistered;

        {
            const juce::ScopedLock sl (listenerLock);
            stillRegistered = muteInputListeners.contains (listener);
        }

        if (stillRegistered)
            listener->muteInputStateChanged (isMuted);
    }
}

juce::Point<int> CustomStandaloneFilterWindow::computeWindowPosition (std::optional<juce::Point<int>> savedPosition, int w, int h,
                                                                      const juce::Array<juce::Displays::Display>& displays)
{
    WindowPlacement::Request request;
    request.size = { w, h };
    request.remembered = savedPosition;
    // Only the position is taken from the placement; the caller keeps its own size.
    return WindowPlacement::place (request, displays).getPosition();
}

void CustomStandaloneFilterWindow::restoreWindowPosition()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto& displays = WindowPlacement::desktopDisplays();
    std::optional<juce::Point<int>> saved;

    if (! displays.isEmpty())
    {
        auto read = StateFiles::readXml (CustomStandalonePluginHolder::getWindowStateFile());
        windowStateProblem = read.problem;
        // Remembered for saveWindowPosition(), which then leaves the file untouched.
        windowStateKeptInPlace = read.keptInPlace;

        // Only a missing attribute means no place: every number is one the writer may have written.
        if (read.root != nullptr && read.root->hasAttribute ("windowX") && read.root->hasAttribute ("windowY"))
            saved = juce::Point<int> (read.root->getIntAttribute ("windowX"), read.root->getIntAttribute ("windowY"));
    }

    const auto position = computeWindowPosition (saved, w, h, displays);
    // Goes through the constrainer, so the limits taken from the editor must be set by now.
    setBoundsConstrained ({ position.x, position.y, w, h });
}

void CustomStandaloneFilterWindow::tellOfUnreadableState()
{
    auto problems = holder->getStateFileProblems();

    if (windowStateProblem.isNotEmpty())
        problems.add (windowStateProblem);

    if (problems.isEmpty())
        return;

    const auto& locale = LocaleManager::getInstance();
    // Each problem, with its file, is in the log already; the notice says where the files are kept.
    const auto message = locale.getString ("state_unreadable_message")
                             .replace ("{folder}", CustomStandalonePluginHolder::getPluginStateFile().getParentDirectory().getFullPathName());

    // Shown once the window is up, over it.
    MessageThreadCall::later ([title = locale.getString ("state_unreadable_title"), message]
    {
        // Title and message are captured as copies, so the notice does not depend on the window
        // still being there.
        NoticeWindow::show (title, message);
    });
}

void CustomStandaloneFilterWindow::saveWindowPosition()
{
    if (windowStateKeptInPlace)
        return;

    const auto file = CustomStandalonePluginHolder::getWindowStateFile();
    // Read again so that whatever else the file holds survives; only the two position attributes
    // are replaced. Without a usable root a new one is started.
    auto root = StateFiles::readXml (file).root;

    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (KeptFiles::entry (KeptFiles::Id::windowState).rootTag);

    // The frame's place: a window manager puts the frame where the next start asks for the window.
    const auto frame = WindowPlacement::knownFrame (this);
    // The component's position excludes the native frame: a window at x 105 with a left frame of 5
    // is stored as 100.
    root->setAttribute ("windowX", getX() - frame.getLeft());
    root->setAttribute ("windowY", getY() - frame.getTop());
    StateFiles::writeXml (file, *root);
}
