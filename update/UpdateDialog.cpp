/*
 * Shows the card that offers an update, with optional release notes, and carries out the download.
 * A click on the download button leads through startDownload to a job on the task pool; the job
 * posts its progress and result back to the message thread, where finishDownload opens what fits
 * the outcome and onDownloadComplete resets the state. The downloading flag admits one download at
 * a time. The layout is computed in resized, while positionInParent chooses the card's own bounds,
 * and each move or resize asks for a new capture of the background behind the card.
 */
#include "update/UpdateDialog.h"

#include "account/ServerAddress.h"
#include "account/TaskManager.h"
#include "platform/ExternalOpener.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"
#include "ui/theme/ThemeManager.h"
#include "update/InstallerDownload.h"

namespace
{
juce::String loc (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

struct Metrics
{
    // As used by resized, p is the side margin, t the top margin, g the gap between rows and m the
    // side margin of the buttons.
    int p, t, g, titleFont, titleHeight, versionFont, versionHeight, notesFont, roomBelowNotes, minNotes, m, buttonGap, widestButton;
};

Metrics metricsFor (int width)
{
    // Cards narrower than 380 px get smaller fonts and margins. The values follow the order of the
    // fields in Metrics, so a new field must be added at the same position in both rows.
    if (width < 380)
        return { 16, 16, 12, 18, 34, 13, 24, 14, 84, 100, 12, 10, 180 };
    return { 30, 20, 18, 24, 40, 16, 30, 16, 96, 120, 32, 15, 220 };
}
} // namespace

DialogPillButtonLookAndFeel& UpdateDialog::getDialogLookAndFeel()
{
    // One look is shared by all cards and outlives them, so a theme refresh made by one card
    // changes the look for the others too.
    static DialogPillButtonLookAndFeel lookAndFeel;
    return lookAndFeel;
}

UpdateDialog::UpdateDialog (const VersionCheckService::VersionInfo& infoToShow, bool manualCheck)
    : info (infoToShow)
{
    frostedCard.setCaptureHideTarget (this);
    frostedCard.setEffectsEnabled (true);
    frostedCard.setBlurRadius (16);
    frostedCard.setCaptureScale (0.25f);
    frostedCard.setCornerRadius (12.0f);
    frostedCard.setBorderEnabled (true);
    frostedCard.setBorderThickness (2.0f);
    frostedCard.setHighlightEnabled (true);
    frostedCard.setFallbackFillEnabled (true);

    titleLabel = std::make_unique<juce::Label> ("title", loc ("update_title"));
    titleLabel->setFont (juce::Font (24.0f, juce::Font::bold));
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    versionLabel = std::make_unique<juce::Label> ("version");
    versionLabel->setFont (juce::Font (16.0f));
    versionLabel->setJustificationType (juce::Justification::centred);
    updateVersionLine();
    addAndMakeVisible (*versionLabel);

    // The bar keeps a reference to downloadProgress rather than a copy, so changing that member is
    // enough to move it, and the member has to outlive the bar.
    progressBar = std::make_unique<juce::ProgressBar> (downloadProgress);
    // Added hidden; startDownload makes it visible.
    addChildComponent (*progressBar);

    statusLabel = std::make_unique<juce::Label> ("status");
    statusLabel->setFont (juce::Font (14.0f));
    statusLabel->setJustificationType (juce::Justification::centred);
    addChildComponent (*statusLabel);

    // The notes label, its viewport and the toggle are created together or not at all. Without
    // release notes all three stay null, which is why the rest of the class tests for them.
    if (info.releaseNotes.isNotEmpty())
    {
        notesLabel = std::make_unique<juce::Label> ("notes", info.releaseNotes);
        notesLabel->setFont (juce::Font (16.0f));
        notesLabel->setJustificationType (juce::Justification::topLeft);
        notesLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        // A minimum scale of 1 stops the label from squeezing the text horizontally, so it wraps
        // as measured in resized.
        notesLabel->setMinimumHorizontalScale (1.0f);

        notesViewport = std::make_unique<VerticalOnlyViewport>();
        notesViewport->setName ("notesViewport");
        // Passing false leaves ownership of the label with this class.
        notesViewport->setViewedComponent (notesLabel.get(), false);
        notesViewport->setScrollBarsShown (true, false);
        notesViewport->setScrollBarThickness (8);
        notesViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
        addAndMakeVisible (*notesViewport);

        accordionToggle = std::make_unique<AccordionToggle>();
        accordionToggle->onClick = [this] { toggleNotes(); };
        addAndMakeVisible (*accordionToggle);
    }

    downloadButton = std::make_unique<juce::TextButton> (loc ("update_download_button"));
    downloadButton->setLookAndFeel (&getDialogLookAndFeel());
    downloadButton->onClick = [this] { startDownload(); };
    addAndMakeVisible (*downloadButton);

    // A forced update gets no dismiss button, and the pointer stays null for the card's whole
    // life.
    if (! info.forceUpdate)
    {
        dismissButton = std::make_unique<juce::TextButton> (loc ("update_dismiss_button"));
        dismissButton->setLookAndFeel (&getDialogLookAndFeel());
        dismissButton->onClick = [this] { dismiss(); };
        addAndMakeVisible (*dismissButton);
    }

    applyThemeColours();
    Theme::ThemeManager::getInstance().addChangeListener (this);
    LocaleManager::getInstance().addLocaleListener (this);

    // The notes start open only when there are some and the check was made by hand.
    notesExpanded = notesViewport != nullptr && manualCheck;
    if (notesViewport != nullptr)
        notesViewport->setVisible (notesExpanded);
    refreshAccordionToggleText();

    // The size comes last because setSize calls resized, which uses the labels and buttons without
    // testing most of them. The two heights are the ones positionInParent asks for.
    setSize (450, notesExpanded ? 480 : 220);
}

UpdateDialog::~UpdateDialog()
{
    // Leaving the broadcasters first means no theme or locale callback can reach a card whose
    // parts are already gone.
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    LocaleManager::getInstance().removeLocaleListener (this);
    progressTick.stop();
    downloadButton->setLookAndFeel (nullptr);
    if (dismissButton != nullptr)
        dismissButton->setLookAndFeel (nullptr);

    // The viewport goes before the notes label because it points to the label without owning it.
    progressBar.reset();
    statusLabel.reset();
    dismissButton.reset();
    downloadButton.reset();
    accordionToggle.reset();
    notesViewport.reset();
    notesLabel.reset();
    versionLabel.reset();
    titleLabel.reset();
}

void UpdateDialog::updateVersionLine()
{
    // The release date is optional and goes in brackets after the version.
    auto line = loc ("update_version_prefix") + info.currentVersion;
    if (info.releaseDate.isNotEmpty())
        line << " (" << info.releaseDate << ")";
    versionLabel->setText (line, juce::dontSendNotification);
}

void UpdateDialog::refreshAccordionToggleText()
{
    if (accordionToggle == nullptr)
        return;
    accordionToggle->expanded = notesExpanded;
    accordionToggle->text = loc (notesExpanded ? "update_hide_notes" : "update_whats_new");
    accordionToggle->repaint();
}

void UpdateDialog::applyThemeColours()
{
    namespace T = TemplateConstantsV2;
    const auto primary = T::Text::PRIMARY;
    // Brightness is the largest colour channel. Text of (200, 120, 90) gives 200 / 255 = 0.78 and
    // so a black tint; with a largest channel of 40 it is 0.16 and the tint is white. The tint
    // thus contrasts with the text, at an alpha of 184 / 255, about 72 %.
    const auto brightness = (float) std::max ({ primary.getRed(), primary.getGreen(), primary.getBlue() }) / 255.0f;
    frostedCard.setTint ((brightness < 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha ((juce::uint8) 0xB8));

    titleLabel->setColour (juce::Label::textColourId, T::Text::PRIMARY);
    versionLabel->setColour (juce::Label::textColourId, T::Text::SECONDARY);
    statusLabel->setColour (juce::Label::textColourId, T::Text::SECONDARY);
    if (notesLabel != nullptr)
        notesLabel->setColour (juce::Label::textColourId, T::Text::SECONDARY);

    progressBar->setColour (juce::ProgressBar::foregroundColourId, T::CorePalette::PURPLE_MAGENTA);
    progressBar->setColour (juce::ProgressBar::backgroundColourId, T::DialogOverlay::BACKGROUND);

    if (notesViewport != nullptr)
        notesViewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, T::Text::SECONDARY);

    getDialogLookAndFeel().refreshThemeColours();
    const auto text = DialogPillButtonLookAndFeel::contrastTextColour (T::DialogOverlay::PILL_FILL);
    // The dismiss button is null on a forced update, so the list may hold a null pointer.
    for (auto* button : { downloadButton.get(), dismissButton.get() })
        if (button != nullptr)
        {
            button->setColour (juce::TextButton::textColourOffId, text);
            button->setColour (juce::TextButton::textColourOnId, text);
        }
}

void UpdateDialog::refreshThemeColours()
{
    applyThemeColours();
    frostedCard.setBounds (getLocalBounds());
    // The captured picture shows the old theme, so it is dropped and a new capture is requested.
    frostedCard.invalidateCapture();
    scheduleFrostedBackgroundCapture();
    repaint();
    if (accordionToggle != nullptr)
        accordionToggle->repaint();
}

void UpdateDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &Theme::ThemeManager::getInstance())
        refreshThemeColours();
}

void UpdateDialog::localeChanged()
{
    // The new texts are set from a posted call, not inside the locale notification. Comparing
    // first leaves captions that did not change alone.
    MessageThreadCall::postWhileOnParent (*this, [] (UpdateDialog& self)
    {
        auto* card = &self;
        const auto title = loc ("update_title");
        if (card->titleLabel->getText() != title)
            card->titleLabel->setText (title, juce::dontSendNotification);
        const auto download = loc ("update_download_button");
        if (card->downloadButton->getButtonText() != download)
            card->downloadButton->setButtonText (download);
        const auto dismissText = loc ("update_dismiss_button");
        if (card->dismissButton != nullptr && card->dismissButton->getButtonText() != dismissText)
            card->dismissButton->setButtonText (dismissText);
        card->refreshAccordionToggleText();
        card->updateVersionLine();
        card->repaint();
    });
}

void UpdateDialog::paint (juce::Graphics& g)
{
    frostedCard.paint (g);
}

void UpdateDialog::layoutCard()
{
    frostedCard.setBounds (getLocalBounds());
    frostedCard.invalidateCapture();
    scheduleFrostedBackgroundCapture();
    repaint();
}

void UpdateDialog::moved()
{
    // A move leaves the child components as they are, but the card now covers another part of its
    // parent, so the captured background no longer fits.
    layoutCard();
}

void UpdateDialog::resized()
{
    layoutCard();

    const auto w = getWidth(), h = getHeight();
    const auto k = metricsFor (w);
    const auto cw = std::max (0, w - 2 * k.p);
    // u is the height still free and y the top of the next row; row updates both.
    auto u = std::max (0, h - 2 * k.t);
    auto y = k.t;

    // Places one full-width row and the gap below it, cutting both to the height that is left, so
    // rows shrink to nothing on a low card instead of getting negative sizes. At 450 x 480 the
    // title takes y = 20 to 60, the version 68 to 98 and the toggle 116 to 146, which leaves y =
    // 164 and u = 296.
    auto row = [&] (juce::Component& c, int height, int gap)
    {
        const auto x = std::min (u, height);
        c.setBounds (k.p, y, cw, x);
        const auto after = std::min (u - x, gap);
        y += x + after;
        u -= x + after;
    };

    titleLabel->setFont (juce::Font ((float) k.titleFont, juce::Font::bold));
    row (*titleLabel, k.titleHeight, 8);
    versionLabel->setFont (juce::Font ((float) k.versionFont));
    row (*versionLabel, k.versionHeight, k.g);
    if (accordionToggle != nullptr)
        row (*accordionToggle, 30, k.g);

    if (notesViewport != nullptr && notesExpanded)
    {
        notesLabel->setFont (juce::Font ((float) k.notesFont));
        // The notes leave room for the progress bar, status and buttons below, but keep a minimum
        // height while there is space for it. With u = 296 that gives max (296 - 96, 120) = 200,
        // so they end at y = 364, above the buttons at 420.
        const auto nh = std::min (u, std::max (u - k.roomBelowNotes, k.minNotes));
        notesViewport->setBounds (k.p, y, cw, nh);

        // Taking off the scroll bar's thickness keeps the label within the visible width, so there
        // is nothing to scroll sideways.
        const auto lw = std::max (1, cw - notesViewport->getScrollBarThickness());
        const auto border = notesLabel->getBorderSize();
        int b = 0;
        if (notesLabel->getText().isNotEmpty())
        {
            juce::AttributedString text;
            text.setJustification (juce::Justification::topLeft);
            text.setWordWrap (juce::AttributedString::byWord);
            text.append (notesLabel->getText(), notesLabel->getFont());
            juce::TextLayout layout;
            // The text is laid out at the width inside the label's borders to learn its wrapped
            // height; a different width here would cut off the last lines or leave a gap.
            layout.createLayout (text, (float) std::max (1, lw - border.getLeftAndRight()));
            b = border.getTopAndBottom() + 8 + (int) std::ceil (layout.getHeight());
        }
        // Short notes fill the viewport; longer ones make the label taller than it, which is what
        // gives something to scroll.
        notesLabel->setSize (lw, std::max (nh, b));
    }

    const auto cb = std::max (0, w - 2 * k.m);
    if (info.forceUpdate)
    {
        // A single button is centred and limited in width: on a 450 px card cb is 386, the width
        // 220 and x = 193 + 32 - 110 = 115.
        const auto width = std::min (k.widestButton, cb);
        downloadButton->setBounds (cb / 2 + k.m - width / 2, h - 60, width, 40);
    }
    else
    {
        // Two buttons share the row: on a 450 px card each is (386 - 15) / 2 = 185 px wide, the
        // first at x = 32 and the second at 232.
        const auto bw = (cb - k.buttonGap) / 2;
        downloadButton->setBounds (k.m, h - 60, bw, 40);
        if (dismissButton != nullptr)
            dismissButton->setBounds (k.m + bw + k.buttonGap, h - 60, bw, 40);
    }

    // Hidden parts are not placed here, so code that shows the bar or the status line has to call
    // resized afterwards.
    if (progressBar->isVisible())
        progressBar->setBounds (k.p, h - 92, w - 2 * k.p, 12);
    if (statusLabel->isVisible())
        statusLabel->setBounds (k.p, h - 78, w - 2 * k.p, 10);
}

void UpdateDialog::positionInParent()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const auto wanted = notesExpanded && notesViewport != nullptr ? 480 : 220;
    juce::Rectangle<int> bounds;
    if (hasAnchorBounds)
    {
        // A provider is asked on each call, so it can follow an anchor that moves; the stored
        // rectangle serves when there is none.
        auto area = anchorBoundsProvider ? anchorBoundsProvider() : anchorBounds;
        // An empty anchor is replaced by the parent's area below its top 24 px.
        if (area.getWidth() <= 0 || area.getHeight() <= 0)
            area = { 0, 24, parent->getWidth(), std::max (0, parent->getHeight() - 24) };
        // The card is centred across the area and starts 12 px below its top. In an area of 1000 x
        // 800 at the origin with the notes closed, the result is x = 240, y = 12, 520 x 220.
        const auto width = std::max (1, std::min (area.getWidth(), 544) - 24);
        const auto height = std::max (1, std::min (area.getHeight() - 24, wanted));
        bounds = { area.getX() + area.getWidth() / 2 - width / 2, area.getY() + 12, width, height };
    }
    else
    {
        // Without an anchor the card goes to the lower left: in a 1200 x 800 parent with the notes
        // closed it is 450 x 220 at (24, 540), with 40 px free below it.
        const auto width = std::min (parent->getWidth(), 498) - 48;
        const auto height = std::min (parent->getHeight() - 64, wanted);
        // When the parent is too low for the wanted height, the card takes the parent's height
        // less 64 and starts at 24, which still leaves 40 px below.
        const auto y = parent->getHeight() - height < 65 ? 24 : parent->getHeight() - height - 40;
        bounds = { 24, y, width, height };
    }

    if (bounds != getBounds())
        setBounds (bounds);
}

void UpdateDialog::scheduleFrostedBackgroundCapture()
{
    // Several requests before the posted call runs, such as a move and a resize from one
    // setBounds, share one capture.
    if (captureScheduled)
        return;
    captureScheduled = true;

    MessageThreadCall::post (*this, [] (UpdateDialog& self)
    {
        auto* card = &self;
        // Cleared before the capture, so that a request made during it is posted anew instead of
        // being lost.
        card->captureScheduled = false;
        // The parent is tested at this point because the card may have left it since the call was
        // posted. The capturing flag keeps one capture from starting inside another.
        if (auto* parent = card->getParentComponent(); parent != nullptr && ! card->capturing)
        {
            card->capturing = true;
            card->frostedCard.setBounds (card->getLocalBounds());
            card->frostedCard.captureBackgroundForArea (parent, card->getBounds());
            card->capturing = false;
        }
    });
}

void UpdateDialog::toggleNotes()
{
    // Without notes both values are false and the method returns, so the viewport is not null
    // below.
    const auto expand = notesViewport != nullptr && ! notesExpanded;
    if (expand == notesExpanded)
        return;
    notesExpanded = expand;
    notesViewport->setVisible (notesExpanded);
    refreshAccordionToggleText();
    positionInParent();
    // positionInParent may leave the bounds unchanged, for instance without a parent, and then
    // nothing else would lay out the rows again.
    resized();
    repaint();
}

void UpdateDialog::dismiss()
{
    // The callback is taken out of the member before the card closes, so a second dismissal finds
    // none to pass on.
    auto callback = std::move (onDismiss);
    onDismiss = nullptr;
    CardClose::withAnswer (*this, std::move (callback));
}

void UpdateDialog::showDownloadProgress()
{
    if (statusLabel->isVisible() && downloading.load())
    {
        auto text = loc ("update_downloading");
        // A negative value means the fraction is unknown and no percentage is added. Otherwise it
        // is cut to whole percent: 0.257 shows as 25%.
        if (downloadProgress >= 0.0)
            text << " " << juce::String ((int) (downloadProgress * 100.0)) << "%";
        statusLabel->setText (text, juce::dontSendNotification);
    }
    progressBar->repaint();
}

void UpdateDialog::startDownload()
{
    if (downloading.load())
        return;

    // An empty address means no installer was chosen for this machine; the card then stays usable,
    // as nothing has been disabled yet.
    const auto address = InstallerChoice::chooseAddress (info, machine);
    if (address.isEmpty())
    {
        showDownloadPage();
        return;
    }

    downloading.exchange (true);
    downloadProgress = 0.0;
    progressBar->setVisible (true);
    progressTick.start (100);
    statusLabel->setText (loc ("update_downloading"), juce::dontSendNotification);
    statusLabel->setVisible (true);

    downloadButton->setEnabled (false);
    if (dismissButton != nullptr)
        dismissButton->setEnabled (false);
    if (accordionToggle != nullptr)
        accordionToggle->setVisible (false);
    // The bar and the status line have just become visible and have no bounds until this call.
    resized();
    // After a failed attempt the button carries the failure text, so a new attempt restores its
    // caption.
    downloadButton->setButtonText (loc ("update_download_button"));

    downloadFileInBackground (address);
}

void UpdateDialog::showDownloadPage()
{
    // No installer of this release suits the machine: its download page lists what there is.
    const auto opened = ExternalOpener::open (InstallerChoice::downloadPageAddress());
    statusLabel->setText (loc (opened ? "update_download_page_opened" : "update_download_failed"), juce::dontSendNotification);
    statusLabel->setVisible (true);
    resized();
}

void UpdateDialog::downloadFileInBackground (const juce::String& address)
{
    // A default File stands for "no folder set" and selects the usual downloads folder.
    auto folder = downloadFolder == juce::File() ? InstallerDownload::downloadsFolder() : downloadFolder;
    folder.createDirectory();

    auto* pool = TaskManager::getInstance().auth();
    if (pool == nullptr)
    {
        // Without a pool the attempt ends as a failed download, which clears the downloading flag
        // and enables a button again.
        onDownloadComplete (false);
        return;
    }

    // The pool's teardown, when the last processor goes, aborts the download and waits for the job, so
    // no thread of this library outlives it.
    auto requests = pool->getActiveRequests();
    // The job gets copies of what it needs, including the expected hash, which is looked up here
    // so that the job need not read info from its own thread.
    pool->queueTask ([safe = juce::Component::SafePointer<UpdateDialog> (this), address, folder, hash = info.sha256For (address), requests]
    {
        // The job never touches the card: every message below re-checks the weak reference on the
        // message thread.
        auto progress = [safe, requests] (double fraction)
        {
            if (requests->isAborted())
                return;

            MessageThreadCall::post (safe, [fraction] (UpdateDialog& card) { card.downloadProgress = fraction; });
        };

        const auto result = InstallerDownload::run (address, folder, progress, requests.get(), hash);

        // After an abort no result is posted, and the card's downloading state is left as it is.
        if (requests->isAborted())
            return;

        MessageThreadCall::post (safe, [result, address] (UpdateDialog& card) { card.finishDownload (result, address); });
    });
}

void UpdateDialog::finishDownload (const InstallerDownload::Result& result, const juce::String& address)
{
    // Success needs both the reported result and a file that still exists at this moment.
    const auto success = result.success && result.file.existsAsFile();
    // Success opens the folder that holds the file, not the file itself; starting the installer is
    // left to the user.
    if (success)
        ExternalOpener::openLocal (result.file.getParentDirectory());
    else if (result.checkFailed)
        ExternalOpener::open (InstallerChoice::downloadPageAddress()); // the address would give the refused bytes again
    else if (ServerAddress::isPermittedDownload (juce::URL (address)))
        ExternalOpener::open (address);
    onDownloadComplete (success);
    // This must follow onDownloadComplete, which writes the general failure text into the same
    // label.
    if (result.checkFailed)
        statusLabel->setText (loc ("update_download_check_failed"), juce::dontSendNotification);
}

void UpdateDialog::onDownloadComplete (bool success)
{
    downloading.exchange (false);
    progressTick.stop();

    const auto text = loc (success ? "update_download_complete" : "update_download_failed");
    // Set by hand because the last progress report may have been below 1.
    if (success)
        downloadProgress = 1.0;
    statusLabel->setText (text, juce::dontSendNotification);
    downloadButton->setButtonText (text);

    // A failure stays until the user acts: closes the card, or tries again on a forced update's card,
    // which has no other way out.
    if (! success)
    {
        if (dismissButton != nullptr)
            dismissButton->setEnabled (true);
        else
            downloadButton->setEnabled (true);
        return;
    }

    // The card stays for 1.5 seconds so the result can be read. It may be closed in that time,
    // hence the weak pointer.
    juce::Timer::callAfterDelay (1500, [safe = juce::Component::SafePointer<UpdateDialog> (this)]
    {
        auto* card = safe.getComponent();
        if (card == nullptr)
            return;
        // Moved out before closing, as in dismiss, so the callback is handed over once.
        auto callback = std::move (card->onDownloadFinished);
        card->onDownloadFinished = nullptr;
        CardClose::withAnswer (*card, std::move (callback));
    });
}

//==============================================================================
void UpdateDialog::AccordionToggle::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void UpdateDialog::AccordionToggle::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void UpdateDialog::AccordionToggle::mouseDown (const juce::MouseEvent&)
{
    // Reacts to the press, not to the release as a button would.
    if (onClick)
        onClick();
}

void UpdateDialog::AccordionToggle::paint (juce::Graphics& g)
{
    const auto primary = TemplateConstantsV2::Text::PRIMARY;
    const auto w = getWidth(), h = getHeight();
    // The separator is inset by 4 px on both sides, so it needs more than 8 px of width.
    if (w - 4 > 4)
    {
        g.setColour (primary.withAlpha ((juce::uint8) 0x1F));
        g.fillRect (4, 0, w - 8, 1);
    }

    g.setColour (primary.withAlpha ((juce::uint8) 0xBF));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    // The text ends 32 px before the right edge, clear of the chevron, which spans 18 to 10 px
    // from that edge.
    g.drawText (text, 6, 0, std::max (w - 38, 0), h, juce::Justification::centredLeft, true);

    // The sign of d turns the chevron: with 2.4 its middle lies below its ends and it points down,
    // with -2.4 it points up for expanded notes.
    const auto cx = (float) w - 14.0f, cy = (float) h / 2.0f, d = expanded ? -2.4f : 2.4f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.0f, cy - d);
    chevron.lineTo (cx, cy + d);
    chevron.lineTo (cx + 4.0f, cy - d);
    g.setColour (primary.withAlpha ((juce::uint8) 0x99));
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
juce::Viewport* UpdateDialog::VerticalOnlyViewport::outerViewport() const
{
    // Walks up to the nearest enclosing viewport that is not of this class, the one that would
    // otherwise scroll along with the same drag.
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (p); viewport != nullptr && dynamic_cast<VerticalOnlyViewport*> (p) == nullptr)
            return viewport;
    return nullptr;
}

void UpdateDialog::VerticalOnlyViewport::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (newVisibleArea.getX() != 0 && getViewedComponent() != nullptr && ! adjusting)
    {
        // setViewPosition changes the visible area and so calls this method again; the flag stops
        // a further correction inside that call.
        const juce::ScopedValueSetter<bool> guard (adjusting, true);
        setViewPosition (0, newVisibleArea.getY());
    }

    // The outer viewport's drag scrolling is switched off once, at the first change of a series.
    if (! outerDragSuspended)
    {
        outerDragSuspended = true;
        if (auto* outer = outerViewport())
            outer->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    }
    // Each change restarts the 200 ms, so the outer viewport gets its drag scrolling back only
    // after this one has come to rest.
    startTimer (200);
}

void UpdateDialog::VerticalOnlyViewport::timerCallback()
{
    // The timer repeats by itself, so stopping it makes this a single shot.
    stopTimer();
    if (outerDragSuspended)
    {
        outerDragSuspended = false;
        if (auto* outer = outerViewport())
            outer->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    }
}
