/*
 * Holds the state of a drawer whose direction and position are separate: showing tells where it is
 * heading, the slide's position how far it has come. Pages are added first and shown later, and
 * both page hooks and panel callbacks are optional, being tested before each call. Page content,
 * tabs and the close button are owned here.
 */
#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/DrawerSlide.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <functional>
#include <memory>
#include <vector>

// The slide-down library drawer: full-size pages behind tab buttons, over a frosted picture of the editor.
// It comes down from under the top bar over 300 ms and rises back the same way.
class LibraryPanel : public juce::Component,
                     public Theme::ThemeRefreshable,
                     private LocaleListener
{
public:
    // onShow runs when the drawer has come fully down, or on a page switch while it is showing;
    // onHide runs when hiding starts or before a switch.
    struct PageHooks
    {
        std::function<void()> onShow;
        std::function<void()> onHide;
    };

    // Can be moved but not copied, because it owns its components through unique pointers.
    struct Page
    {
        juce::String identifier;
        juce::String titleKey;
        std::unique_ptr<juce::Component> content;
        std::unique_ptr<HorizontalButton> tab;
        PageHooks hooks;
        bool enabled = true;
        int tabTextWidth = -1;
    };

    LibraryPanel();
    ~LibraryPanel() override;

    // Called only for a real change of page made with notify set. The reference points into the
    // page vector, so it must not be kept past the next addPage().
    std::function<void (const Page&)> onPageChanged;
    std::function<void()> onCloseRequested;
    // This and onHidden come at the end of a slide, and only while the panel has a parent.
    std::function<void()> onShown;
    std::function<void()> onHidden;
    std::function<void()> onSlideStep;

    void addPage (const juce::String& identifier, const juce::String& titleKey, std::unique_ptr<juce::Component> content, PageHooks hooks);
    void setCurrentPage (int index, bool notify);
    void show();
    void hide();

    // True from the start of show() and false from the start of hide(), so it differs from
    // isVisible() while the drawer rises.
    bool isShowing() const noexcept { return showing; }
    // 0 is fully up, 1 fully down.
    float getVisibleFraction() const noexcept { return slide.getPosition(); }
    int getCurrentPageIndex() const noexcept { return currentPage; }
    const Page* getCurrentPage() const noexcept;
    const std::vector<Page>& getPages() const noexcept { return pages; }
    void setPageEnabled (int index, bool enabled);
    // Moves nothing by itself; the value counts from the next placement on.
    void setTopOffset (int offset) noexcept { topOffset = offset; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeButton; }
    FrostedGlassCard& getBackdrop() noexcept { return backdrop; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void refreshThemeColours() override;
    void localeChanged() override;

private:
    void slideStepped (bool finished);
    void createCloseButton();
    void captureBackdrop();
    void recaptureFrostIfStale();
    void tabClicked (int index);
    void placeForFraction();

    juce::Font tabFont { 14.0f, juce::Font::bold };
    std::vector<Page> pages;
    int currentPage = -1;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    bool closeButtonShown = true;
    FrostedGlassCard backdrop;
    bool showing = false;
    // Declared after the pages and the backdrop, so it is destroyed before them.
    DrawerSlide slide { *this, [this] (bool finished) { slideStepped (finished); } };
    int topOffset = 40;
    // Size of the area last captured; 0 by 0 stands for no picture.
    int capturedWidth = 0, capturedHeight = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryPanel)
};
