/*
 * Slides tabbed pages down over the parent, on top of a captured picture of the area they cover.
 * show() and hide() set the direction and start the slide, whose steps come back through
 * slideStepped(); that places the panel and, at either end, runs the closing callbacks. Pages sit
 * in a vector addressed by currentPage, and only visible content is laid out. The captured size is
 * remembered so that a picture of the wrong size is replaced once the panel is at rest.
 */
#include "ui/navigation/LibraryPanel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/widgets/AnimationCurves.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{
constexpr int headerHeight = 44;
} // namespace

LibraryPanel::LibraryPanel()
{
    backdrop.setCornerRadius (15.0f);
    backdrop.setBlurRadius (16);
    backdrop.setTint (TC::AudioPlayer::FROSTED_TINT);
    backdrop.setBorderEnabled (false);
    backdrop.setHighlightEnabled (false);
    backdrop.setFallbackFillEnabled (false);
    backdrop.setNoiseOpacity (0.0f);
    backdrop.setCaptureHideTarget (this);

    LocaleManager::getInstance().addLocaleListener (this);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    createCloseButton();
}

LibraryPanel::~LibraryPanel()
{
    // Stopped before the pages go, because a slide step reads the current page and its hooks.
    slide.stop();
    LocaleManager::getInstance().removeLocaleListener (this);

    for (auto& page : pages)
    {
        if (page.content != nullptr)
            removeChildComponent (page.content.get());

        page.content.reset();
    }

    pages.clear();
}

void LibraryPanel::createCloseButton()
{
    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (WidgetIcons::makeSvg (WidgetIcons::closePath));
    // The weak reference turns a click that outlives the panel into nothing. hide() comes first,
    // so onCloseRequested already sees isShowing() return false.
    closeButton->onClick = [weak = juce::WeakReference<LibraryPanel> (this)]
    {
        if (auto* panel = weak.get())
        {
            panel->hide();

            if (panel->onCloseRequested)
                panel->onCloseRequested();
        }
    };
    addAndMakeVisible (*closeButton);
}

const LibraryPanel::Page* LibraryPanel::getCurrentPage() const noexcept
{
    // Gives null while currentPage is still -1, that is, before the first page is added.
    return currentPage >= 0 && currentPage < (int) pages.size() ? &pages[(size_t) currentPage] : nullptr;
}

void LibraryPanel::setPageEnabled (int index, bool enabled)
{
    // The flag is checked for tab clicks only: setCurrentPage() can still open a disabled page,
    // and disabling the current page does not close it.
    if (index >= 0 && index < (int) pages.size())
        pages[(size_t) index].enabled = enabled;
}

void LibraryPanel::addPage (const juce::String& identifier, const juce::String& titleKey, std::unique_ptr<juce::Component> content, PageHooks hooks)
{
    // The size before the append is the index this page will have. The tab's handler can keep it,
    // since pages are only appended until the destructor clears them.
    const auto index = (int) pages.size();
    Page page;
    page.identifier = identifier;
    page.titleKey = titleKey;
    page.hooks = std::move (hooks);
    page.tab = std::make_unique<HorizontalButton> ("tab_" + identifier);
    const auto title = LocaleManager::getInstance().getString (titleKey);
    page.tab->setStateTexts (title, title);
    page.tab->setFontHeight (14.0f);
    page.tab->setUnderlineIndicator (true);
    page.tab->onClick = [weak = juce::WeakReference<LibraryPanel> (this), index]
    {
        if (auto* panel = weak.get())
            panel->tabClicked (index);
    };
    addAndMakeVisible (*page.tab);

    page.content = std::move (content);

    // Added invisible; setCurrentPage() or show() makes it visible when its turn comes.
    if (page.content != nullptr)
        addChildComponent (*page.content);

    // Must come before setCurrentPage(), which rejects an index outside the vector. The first page
    // added becomes current without a notification.
    pages.push_back (std::move (page));

    if (currentPage < 0)
        setCurrentPage (0, false);

    resized();
}

void LibraryPanel::tabClicked (int index)
{
    if (index >= 0 && index < (int) pages.size() && pages[(size_t) index].enabled)
    {
        setCurrentPage (index, true);
        return;
    }

    // A click on a disabled tab changes no page, so the toggle states are set back to match
    // currentPage.
    for (int i = 0; i < (int) pages.size(); ++i)
        pages[(size_t) i].tab->setToggleState (i == currentPage, juce::dontSendNotification);
}

void LibraryPanel::setCurrentPage (int index, bool notify)
{
    if (index < 0 || index >= (int) pages.size())
        return;

    const auto previous = currentPage;
    // Choosing the current page again refreshes tabs and layout but runs no hooks and sends no
    // notification.
    const auto changed = previous != index;

    if (changed && previous >= 0 && previous < (int) pages.size())
    {
        auto& old = pages[(size_t) previous];

        // The old page's hook runs while its content is still visible and currentPage still names
        // it.
        if (showing && old.hooks.onHide)
            old.hooks.onHide();

        if (old.content != nullptr)
            old.content->setVisible (false);
    }

    currentPage = index;
    auto& page = pages[(size_t) index];

    if (showing && page.content != nullptr)
    {
        page.content->setVisible (true);
        page.content->toFront (false);
    }

    for (int i = 0; i < (int) pages.size(); ++i)
        pages[(size_t) i].tab->setToggleState (i == currentPage, juce::dontSendNotification);

    // Has to follow setVisible(), because resized() skips invisible content; it also gives the new
    // page its bounds before onShow runs.
    resized();

    if (changed && showing && page.hooks.onShow)
        page.hooks.onShow();

    if (changed && notify && onPageChanged)
        onPageChanged (page);

    repaint();
}

//==============================================================================
void LibraryPanel::show()
{
    // Only a panel that is fully down has nothing to do. One that is still rising passes this test
    // and is turned round.
    if (showing && getVisibleFraction() >= 1.0f)
        return;

    showing = true;
    setVisible (true);
    toFront (false);
    // Bounds and content visibility are settled before the slide starts. The page's onShow is left
    // to the last step in slideStepped().
    placeForFraction();

    if (auto* page = getCurrentPage(); page != nullptr && page->content != nullptr)
    {
        page->content->setVisible (true);
        page->content->toFront (false);
    }

    captureBackdrop();
    resized();
    slide.slideIn();
}

void LibraryPanel::hide()
{
    if (! showing && getVisibleFraction() <= 0.0f)
        return;

    // Cleared at once, although the panel stays visible until the slide ends. onHide therefore
    // runs at the start of the way up, while onShow waits for the end of the way down.
    showing = false;

    if (auto* page = getCurrentPage(); page != nullptr && page->hooks.onHide)
        page->hooks.onHide();

    slide.slideOut();
}

void LibraryPanel::slideStepped (bool finished)
{
    placeForFraction();

    if (finished && slide.isSlidingIn())
    {
        recaptureFrostIfStale();

        if (auto* page = getCurrentPage(); page != nullptr && page->hooks.onShow)
            page->hooks.onShow();

        if (onShown && getParentComponent() != nullptr)
            onShown();
    }
    else if (finished)
    {
        // Fully up: the picture is dropped and its size zeroed, so it cannot count as current
        // later.
        setVisible (false);
        backdrop.invalidateCapture();
        capturedWidth = capturedHeight = 0;

        if (onHidden && getParentComponent() != nullptr)
            onHidden();
    }

    // Placed again because the callbacks above can change the top offset or the parent's size.
    placeForFraction();

    if (getVisibleFraction() > 0.0f)
    {
        toFront (false);

        if (onSlideStep)
            onSlideStep();
    }

    repaint();
}

void LibraryPanel::placeForFraction()
{
    if (auto* parent = getParentComponent())
    {
        // The panel keeps its full height and only moves. With a parent 600 high and an offset of
        // 40, F is 560 and y goes from -520 at fraction 0, through -240 at a half, to 40 at 1.
        const auto F = std::max (0, parent->getHeight() - topOffset);
        setBounds (0, topOffset + (int) std::floor ((float) F * getVisibleFraction()) - F, parent->getWidth(), F);
    }
}

void LibraryPanel::captureBackdrop()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    const auto Wp = parent->getWidth(), P = parent->getHeight();

    if (Wp <= 0 || P - topOffset <= 0)
        return;

    // Captures the panel's resting place in the parent's coordinates, not its present position, so
    // a picture taken before the slide fits the panel once it is down.
    backdrop.setBounds (0, 0, Wp, P - topOffset);
    backdrop.captureBackgroundForArea (parent, { 0, topOffset, Wp, P - topOffset });
    capturedWidth = Wp;
    capturedHeight = P - topOffset;
}

void LibraryPanel::recaptureFrostIfStale()
{
    // Skipped during a slide, so resizing then keeps the old picture; the last step down calls
    // this again.
    if (! showing || getVisibleFraction() < 1.0f || getParentComponent() == nullptr)
        return;

    if (capturedWidth != getWidth() || capturedHeight != getHeight() || ! backdrop.hasCapturedBackground())
    {
        captureBackdrop();
        repaint();
    }
}

//==============================================================================
void LibraryPanel::resized()
{
    const auto W = getWidth(), H = getHeight();

    if (closeButtonShown)
        closeButton->setBounds (W - 42, 7, 30, 30);

    // The strip starts at 12 and ends 54 pixels from the right edge, which clears the close
    // button, or 12 when that is not shown.
    const auto stripEnd = W - (closeButtonShown ? 54 : 12);
    const auto room = stripEnd - 12;
    const auto n = (int) pages.size();
    auto total = 0;

    for (auto& page : pages)
    {
        // Measured once per title; -1 marks a width that is not known yet.
        if (page.tabTextWidth < 0)
            page.tabTextWidth = (int) std::ceil (tabFont.getStringWidthFloat (page.tab->getButtonText()));

        total += page.tabTextWidth;
    }

    // Shares the spare room among the tabs, between 12 and 28 pixels each. With W 400 and text
    // widths 60, 80 and 100, room is 334 and the margin (334 - 240 - 24 + 8) / 3 = 26. The tabs
    // become 86, 106 and 126 wide and, with two gaps of 8, end exactly at 346, the strip's end.
    const auto margin = n > 0 ? juce::jlimit (12, 28, (room - total - 8 * n + 8) / n) : 28;
    auto x = 12;

    for (auto& page : pages)
    {
        auto width = margin >= 28 ? std::max (28 + page.tabTextWidth, 90) : margin + page.tabTextWidth;
        // When even the smallest margin is too much, the last tabs are cut at the strip's end,
        // down to zero width.
        width = std::max (0, std::min (width, stripEnd - x));
        page.tab->setBounds (x, 4, width, 36);
        x += width + 8;

        if (page.content != nullptr && page.content->isVisible())
            page.content->setBounds (0, headerHeight, W, std::max (0, H - headerHeight));
    }

    recaptureFrostIfStale();
}

void LibraryPanel::parentSizeChanged()
{
    // A hidden panel can wait, since show() places it anyway.
    if (isVisible())
        placeForFraction();
}

void LibraryPanel::paint (juce::Graphics& g)
{
    if (getVisibleFraction() <= 0.0f)
        return;

    const auto W = (float) getWidth(), H = (float) getHeight();
    backdrop.setBounds (getLocalBounds());
    backdrop.paint (g);

    juce::ColourGradient outline (TC::RoundedPanel::BORDER_GRADIENT_1, 0.0f, 0.0f, TC::RoundedPanel::BORDER_GRADIENT_4, W, H, false);
    outline.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
    outline.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
    g.setGradientFill (outline);
    // Inset by half the stroke width, so the whole 1.4 pixel outline stays inside the bounds.
    g.drawRoundedRectangle ({ 0.7f, 0.7f, std::max (W - 1.4f, 0.0f), std::max (H - 1.4f, 0.0f) }, 15.0f, 1.4f);

    if (getWidth() > 16)
    {
        g.setColour (TC::Browser::SEPARATOR_LIGHT);
        g.fillRect (8, headerHeight, getWidth() - 16, 1);
    }
}

void LibraryPanel::refreshThemeColours()
{
    // The picture still holds the old theme's colours, so a panel at rest takes a new one. A
    // hidden panel gets its picture from show().
    if (showing && getVisibleFraction() >= 1.0f && getParentComponent() != nullptr)
        captureBackdrop();

    repaint();
}

void LibraryPanel::localeChanged()
{
    for (auto& page : pages)
    {
        if (page.tab == nullptr)
            continue;

        const auto title = LocaleManager::getInstance().getString (page.titleKey);
        page.tab->setStateTexts (title, title);
        // Forces resized() below to measure the new title; the old width would give the tab the
        // wrong size.
        page.tabTextWidth = -1;
    }

    resized();
    repaint();
}
