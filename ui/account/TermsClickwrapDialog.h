#pragma once

#include "ui/account/LoginLinkLookAndFeel.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The click-through terms panel: title, introduction, data note, an "I agree" box, links to the terms and
// privacy pages and a Continue button enabled only while the box is ticked. Continue hands the accepted
// version to the owner, which hides or deletes the panel.
class TermsClickwrapDialog : public juce::Component,
                             public Theme::ThemeRefreshable,
                             private LocaleListener
{
public:
    struct Options
    {
        // Draws label text wrapped by the same text layout that measures it, so the measured rows fit it.
    struct WrappedLabelLook : public juce::LookAndFeel_V4
    {
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    juce::String termsVersion;
        juce::String termsUrl;
        juce::String privacyUrl;
        bool termsUpdated = false;
    };

    TermsClickwrapDialog (const Options& options, std::function<void (const juce::String&)> onAccepted);
    ~TermsClickwrapDialog() override;

    void updateCopy();
    void applyThemeColours();
    void applyLayout (bool force);
    void scheduleDeferredLayout();

    static int measureWrappedHeight (const juce::String& text, const juce::Font& font, int width);

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getIntroLabel() noexcept { return introLabel; }
    juce::Label& getNoteLabel() noexcept { return noteLabel; }
    juce::ToggleButton& getAgreeBox() noexcept { return agreeBox; }
    juce::TextButton& getTermsLink() noexcept { return termsLink; }
    juce::TextButton& getPrivacyLink() noexcept { return privacyLink; }
    HorizontalButton& getContinueButton() noexcept { return continueButton; }

private:
    void applyLocale();

    // Draws label text wrapped by the same text layout that measures it, so the measured rows fit it.
    struct WrappedLabelLook : public juce::LookAndFeel_V4
    {
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    juce::String termsVersion;
    juce::String termsUrl;
    juce::String privacyUrl;
    bool termsUpdated = false;
    std::function<void (const juce::String&)> onAccepted;
    juce::Label titleLabel, introLabel, noteLabel;
    juce::ToggleButton agreeBox;
    juce::TextButton termsLink, privacyLink;
    HorizontalButton continueButton;
    LoginLinkLookAndFeel linkLookAndFeel;
    WrappedLabelLook wrappedLabelLook;
    juce::Rectangle<int> lastLayoutBounds;
    bool layoutPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TermsClickwrapDialog)
};
