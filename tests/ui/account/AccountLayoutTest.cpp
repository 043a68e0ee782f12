#include "AccountTestSupport.h"

#include "account/LoginUtilities.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/account/AuthModeTabStrip.h"
#include "ui/account/AuthSignupDialog.h"
#include "ui/dialogs/CustomErrorDialog.h"
#include "ui/account/SyncModeInfoPanel.h"
#include "ui/account/TermsClickwrapDialog.h"
#include "support/ManualPacerClock.h"

// The rectangles the account overlay and its dialogs are laid out in, for the sizes that matter.

namespace
{
using namespace account_test;
using R = juce::Rectangle<int>;

std::string name (const R& r)
{
    return r.toString().toStdString();
}

//==============================================================================
struct OverlayCase
{
    const char* label;
    int width, height;
    R card, hero, title, subtitle, body, dropdown, notice, version;
};

class OverlayLayout : public ::testing::TestWithParam<OverlayCase>
{
protected:
    void SetUp() override { LocaleManager::getInstance().loadLocale ("en"); }
    ParameterTree tree;
};

TEST_P (OverlayLayout, PlacesEveryChild)
{
    const auto& c = GetParam();
    juce::Component parent;
    AuthLandingOverlay overlay (tree.state, false);
    parent.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, c.width, c.height);

    EXPECT_EQ (name (overlay.getSignupDialog()->getBounds()), name (c.card));
    EXPECT_EQ (name (overlay.getHeroArea()), name (c.hero));
    EXPECT_EQ (name (overlay.getTitleLabel().getBounds()), name (c.title));
    EXPECT_EQ (name (overlay.getSubtitleLabel().getBounds()), name (c.subtitle));
    EXPECT_EQ (name (overlay.getBodyLabel().getBounds()), name (c.body));
    EXPECT_EQ (name (overlay.getLanguageDropdown()->getBounds()), name (c.dropdown));
    EXPECT_EQ (name (overlay.getNoticeLabel().getBounds()), name (c.notice));
    EXPECT_EQ (name (overlay.getVersionLabel().getBounds()), name (c.version));
    EXPECT_EQ (name (overlay.getBackground().getBounds()), name (R (0, 0, c.width, c.height)));
}

INSTANTIATE_TEST_SUITE_P (Sizes, OverlayLayout, ::testing::Values (
    OverlayCase { "default_editor_size", 960, 780, { 440, 70, 480, 640 }, { 40, 40, 360, 700 }, { 40, 133, 360, 150 }, { 40, 319, 360, 80 },
                  { 40, 423, 360, 100 }, { 798, 12, 150, 35 }, { 548, 748, 400, 20 }, { 12, 748, 200, 20 } },
    // No room for the hero: its texts span the overlay, under the card.
    OverlayCase { "no_hero_width", 600, 780, { 80, 70, 480, 640 }, { 40, 40, 0, 700 }, { 0, 118, 600, 150 }, { 0, 304, 600, 80 },
                  { 0, 408, 600, 100 }, { 438, 12, 150, 35 }, { 188, 748, 400, 20 }, { 12, 748, 200, 20 } },
    // A short overlay: the card band is empty and the text block starts above the hero area.
    OverlayCase { "too_short_for_a_card", 1200, 100, { 680, 50, 480, 0 }, { 40, 40, 600, 20 }, { 40, -72, 600, 150 }, { 40, 114, 600, 80 },
                  { 40, 218, 600, 100 }, { 1038, 12, 150, 35 }, { 788, 68, 400, 20 }, { 12, 68, 200, 20 } },
    // A tall window: the card keeps its preferred height, centred in its band.
    OverlayCase { "tall", 1400, 1000, { 880, 180, 480, 640 }, { 40, 40, 800, 920 }, { 40, 200, 800, 150 }, { 40, 386, 800, 80 },
                  { 40, 490, 800, 100 }, { 1238, 12, 150, 35 }, { 988, 968, 400, 20 }, { 12, 968, 200, 20 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

struct ScaleCase
{
    int width;
    float scale;
};

TEST (OverlayTextScale, FollowsTheWidthBetweenHalfAndFull)
{
    for (const auto& c : { ScaleCase { 900, 0.5f }, ScaleCase { 1139, 0.5f }, ScaleCase { 1140, 0.5f }, ScaleCase { 1260, 0.75f },
                           ScaleCase { 1380, 1.0f }, ScaleCase { 2000, 1.0f } })
        EXPECT_FLOAT_EQ (AuthLandingOverlay::textScaleFor (c.width), c.scale) << c.width;
}

struct SyncPanelCase
{
    const char* label;
    int width;
    R bounds;
};

class SyncPanelPlacement : public ::testing::TestWithParam<SyncPanelCase>
{
protected:
    ParameterTree tree;
};

TEST_P (SyncPanelPlacement, IsCentredInTheHeroArea)
{
    const auto& c = GetParam();
    juce::Component parent;
    AuthLandingOverlay overlay (tree.state, false);
    parent.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, c.width, 780);
    EXPECT_EQ (name (overlay.syncPanelBounds()), name (c.bounds));
}

INSTANTIATE_TEST_SUITE_P (Widths, SyncPanelPlacement, ::testing::Values (
    SyncPanelCase { "limited_to_420", 1200, { 130, 70, 420, 640 } },
    SyncPanelCase { "limited_to_the_hero", 900, { 40, 70, 300, 640 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

//==============================================================================
class SignupDialogLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleManager::getInstance().loadLocale ("en");
        parent.setBounds (0, 0, 1000, 1000);
        parent.addAndMakeVisible (dialog);
        dialog.embeddedInOverlay = true;
    }

    void layOut (AuthSignupDialog::Mode mode, int width, int height)
    {
        dialog.setBounds (0, 0, width, height);
        dialog.applyMode (mode);
    }

    juce::Component parent;
    LoginUtilities session;
    AuthSignupDialog dialog { &parent, session };
};

TEST_F (SignupDialogLayout, SignUpFormAt480By640)
{
    layOut (AuthSignupDialog::Mode::signUp, 480, 640);
    const std::pair<juce::Component*, R> expected[] = {
        { dialog.modeTabStrip.get(), { 50, 16, 380, 40 } },
        { dialog.fullNameLabel.get(), { 80, 74, 320, 18 } },
        { dialog.fullNameField.get(), { 80, 94, 320, 34 } },
        { dialog.emailLabel.get(), { 80, 134, 320, 18 } },
        { dialog.emailField.get(), { 80, 154, 320, 34 } },
        { dialog.passwordLabel.get(), { 80, 194, 320, 18 } },
        { dialog.passwordField.get(), { 80, 214, 320, 34 } },
        { dialog.confirmPasswordLabel.get(), { 80, 254, 320, 18 } },
        { dialog.confirmPasswordField.get(), { 80, 274, 255, 34 } },
        { dialog.showPasswordToggle.get(), { 340, 274, 60, 34 } },
        { dialog.signupButton.get(), { 80, 328, 320, 38 } },
        { dialog.loginLink.get(), { 80, 386, 320, 22 } },
        { dialog.requirementsLabel.get(), { 80, 430, 320, 14 } },
        { dialog.requirementsText.get(), { 80, 446, 320, 30 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (name (component->getBounds()), name (bounds)) << component->getName();

    EXPECT_EQ (dialog.requirementsText->getBottom(), 476);
    EXPECT_TRUE (dialog.upperDivider.isEmpty());
    EXPECT_TRUE (dialog.lowerDivider.isEmpty());
    EXPECT_FALSE (dialog.closeButton->isVisible());
    EXPECT_FALSE (dialog.cloudSyncToggle->isVisible());
    EXPECT_FALSE (dialog.loginEmailField->isVisible());
    EXPECT_EQ (dialog.modeTabStrip->getActiveIndex(), 0);
}

TEST_F (SignupDialogLayout, LogInFormAt480By520)
{
    layOut (AuthSignupDialog::Mode::logIn, 480, 520);
    const std::pair<juce::Component*, R> expected[] = {
        { dialog.loginEmailLabel.get(), { 80, 74, 320, 18 } },
        { dialog.loginEmailField.get(), { 80, 94, 320, 34 } },
        { dialog.loginPasswordLabel.get(), { 80, 134, 320, 18 } },
        { dialog.loginPasswordField.get(), { 80, 154, 255, 34 } },
        { dialog.loginShowPasswordToggle.get(), { 340, 154, 60, 34 } },
        { dialog.signInButton.get(), { 80, 208, 320, 38 } },
        { dialog.forgotPasswordLink.get(), { 80, 266, 320, 22 } },
        { dialog.backToSignupLink.get(), { 80, 294, 320, 22 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (name (component->getBounds()), name (bounds)) << component->getName();

    EXPECT_TRUE (dialog.signInButton->isVisible());
    EXPECT_FALSE (dialog.fullNameField->isVisible());
    EXPECT_EQ (dialog.modeTabStrip->getActiveIndex(), 2);
}

TEST_F (SignupDialogLayout, NarrowCardShrinksTheColumn)
{
    layOut (AuthSignupDialog::Mode::signUp, 300, 640);
    EXPECT_EQ (name (dialog.modeTabStrip->getBounds()), name (R (20, 16, 260, 40)));
    EXPECT_EQ (name (dialog.fullNameField->getBounds()), name (R (30, 94, 240, 34)));
    EXPECT_EQ (dialog.confirmPasswordField->getWidth(), 175);
    EXPECT_EQ (dialog.showPasswordToggle->getX(), 210);
}

TEST_F (SignupDialogLayout, ShortCardRunsOutOfBudget)
{
    layOut (AuthSignupDialog::Mode::signUp, 480, 300);
    EXPECT_EQ (name (dialog.signupButton->getBounds()), name (R (80, 328, 320, 32)));
    for (auto* c : std::initializer_list<juce::Component*> { dialog.loginLink.get(), dialog.requirementsLabel.get(), dialog.requirementsText.get() })
        EXPECT_EQ (name (c->getBounds()), name (R (80, 360, 320, 0)));
    EXPECT_EQ (dialog.showPasswordToggle->getHeight(), 34);
}

TEST_F (SignupDialogLayout, SyncSectionWhenShown)
{
    dialog.syncChoiceHidden = false;
    layOut (AuthSignupDialog::Mode::signUp, 480, 700);
    // Row of 140 + 4 + 140 + 4 + 30 pixels under the label, between two dividers.
    EXPECT_EQ (name (dialog.upperDivider), name (R (80, 318, 320, 1)));
    EXPECT_EQ (name (dialog.syncModeLabel->getBounds()), name (R (80, 329, 320, 18)));
    EXPECT_EQ (name (dialog.cloudSyncToggle->getBounds()), name (R (80, 349, 140, 34)));
    EXPECT_EQ (name (dialog.localSyncToggle->getBounds()), name (R (224, 349, 140, 34)));
    EXPECT_EQ (name (dialog.syncInfoButton->getBounds()), name (R (368, 353, 30, 26)));
    EXPECT_EQ (name (dialog.privacyLink->getBounds()), name (R (80, 411, 320, 16)));
    EXPECT_EQ (name (dialog.lowerDivider), name (R (80, 437, 320, 1)));
    EXPECT_EQ (dialog.signupButton->getY(), 458);
    EXPECT_TRUE (dialog.cloudSyncToggle->isVisible());
    EXPECT_FALSE (dialog.syncHintLabel->isVisible());
}

TEST_F (SignupDialogLayout, SocialCancelShowsOnlyWhileBusyAndCancellable)
{
    layOut (AuthSignupDialog::Mode::social, 480, 460);
    EXPECT_FALSE (dialog.socialCancelButton->isVisible());
    EXPECT_TRUE (dialog.appleButton->isVisible());
    EXPECT_EQ (name (dialog.appleButton->getBounds().withY (0)), name (R (90, 0, 300, 44)));
    EXPECT_EQ (dialog.googleButton->getY() - dialog.appleButton->getY(), 54);
    EXPECT_EQ (dialog.modeTabStrip->getActiveIndex(), 1);

    dialog.setSocialBusy (true, "Waiting for Apple", true);
    EXPECT_TRUE (dialog.socialCancelButton->isVisible());
    EXPECT_EQ (dialog.socialCancelButton->getWidth(), 120);
    EXPECT_FALSE (dialog.appleButton->isEnabled());
    EXPECT_FALSE (dialog.modeTabStrip->isEnabled());
}

TEST_F (SignupDialogLayout, ProviderButtonsCarryMarksAndTheFootnoteHasBothParagraphs)
{
    layOut (AuthSignupDialog::Mode::social, 480, 700);
    EXPECT_TRUE (dialog.appleButton->hasIcon());
    EXPECT_TRUE (dialog.googleButton->hasIcon());
    EXPECT_TRUE (dialog.phoneButton->hasIcon());
    const auto& locale = LocaleManager::getInstance();
    EXPECT_EQ (dialog.socialFootnote->getText(), locale.getString ("social_footnote_hidden_email") + "\n\n"
                                                     + locale.getString ("social_footnote_browser").replace ("{provider}", "Apple / Google"));

    // A status far too long for its line still stops shrinking at 11 px.
    layOut (AuthSignupDialog::Mode::social, 300, 700);
    dialog.setSocialBusy (true, juce::String::repeatedString ("Waiting for Google. ", 20), true);
    EXPECT_EQ (dialog.socialStatusText->getFont().getHeight(), 11.0f);
}

//==============================================================================
class TermsLayout : public ::testing::Test
{
protected:
    void SetUp() override { LocaleManager::getInstance().loadLocale ("en"); }

    TermsClickwrapDialog dialog { { "1", {}, {}, false }, {} };
};

TEST_F (TermsLayout, WideDialogPutsTheLinksSideBySide)
{
    dialog.setSize (368, 640);
    const auto terms = dialog.getTermsLink().getBounds();
    const auto privacy = dialog.getPrivacyLink().getBounds();
    EXPECT_EQ (terms.getWidth(), 110);
    EXPECT_EQ (privacy.getWidth(), 170);
    EXPECT_EQ (privacy.getX() - terms.getX(), 128);
    EXPECT_EQ (privacy.getY(), terms.getY());
    EXPECT_EQ (terms.getX(), 24 + 160 - 149);
    const auto cont = dialog.getContinueButton().getBounds();
    EXPECT_EQ (cont.getWidth(), 150);
    EXPECT_EQ (cont.getHeight(), 44);
    EXPECT_EQ (cont.getCentreX(), 24 + 160);
    EXPECT_EQ (dialog.getTitleLabel().getHeight(), 34);
    EXPECT_GE (dialog.getIntroLabel().getHeight(), 42);
    // The block is centred: the free space above the title equals the space below Continue.
    EXPECT_NEAR (dialog.getTitleLabel().getY() - 20, (640 - 20) - cont.getBottom(), 1);
}

TEST_F (TermsLayout, NarrowDialogStacksTheLinks)
{
    dialog.setSize (367, 640);
    const auto terms = dialog.getTermsLink().getBounds();
    const auto privacy = dialog.getPrivacyLink().getBounds();
    EXPECT_EQ (name (terms.withY (0)), name (R (24, 0, 319, 28)));
    EXPECT_EQ (name (privacy.withY (0)), name (R (24, 0, 319, 28)));
    EXPECT_EQ (privacy.getY(), terms.getBottom() + 2);
}

TEST_F (TermsLayout, ShortDialogShrinksRowsNeverBelowZero)
{
    dialog.setSize (480, 120);
    EXPECT_EQ (dialog.getTitleLabel().getY(), 20);
    EXPECT_EQ (dialog.getTitleLabel().getHeight(), 34);
    for (auto* c : std::initializer_list<juce::Component*> { &dialog.getIntroLabel(), &dialog.getNoteLabel(), &dialog.getAgreeBox(),
                                                             &dialog.getTermsLink(), &dialog.getContinueButton() })
        EXPECT_GE (c->getHeight(), 0);
    EXPECT_EQ (dialog.getNoteLabel().getHeight(), 0);
}

TEST (TermsMeasure, EmptyOrZeroWidthMeasuresNothing)
{
    const juce::Font font (14.0f);
    EXPECT_EQ (TermsClickwrapDialog::measureWrappedHeight ({}, font, 300), 0);
    EXPECT_EQ (TermsClickwrapDialog::measureWrappedHeight ("text", font, 0), 0);
    const auto one = TermsClickwrapDialog::measureWrappedHeight ("word", font, 300);
    const auto many = TermsClickwrapDialog::measureWrappedHeight (juce::String::repeatedString ("word ", 40), font, 300);
    EXPECT_GT (one, 4);
    EXPECT_GT (many, 2 * one - 4);
}

//==============================================================================
TEST (SyncModeInfoPanelLayout, RowsOfTheHeaderAndBody)
{
    SyncModeInfoPanel panel;
    panel.setSize (420, 640);
    EXPECT_EQ (name (panel.getCloseButton().getBounds()), name (R (374, 12, 28, 46)));
    EXPECT_EQ (name (panel.getTitleLabel().getBounds()), name (R (16, 10, 356, 50)));
    const std::pair<const char*, R> rows[] = {
        { "cloudTitle", { 24, 86, 372, 26 } },     { "cloudDesc", { 24, 120, 372, 100 } }, { "localTitle", { 24, 240, 372, 26 } },
        { "localDesc", { 24, 274, 372, 100 } },    { "migrationTitle", { 24, 394, 372, 22 } },
        { "migrationDesc", { 24, 420, 372, 50 } }, { "warning", { 24, 486, 372, 48 } },
    };
    for (const auto& [label, bounds] : rows)
        EXPECT_EQ (name (panel.getLabel (label).getBounds()), name (bounds)) << label;
}

TEST (SyncModeInfoPanelLayout, ShortAndNarrowPanelsGiveNoNegativeSizes)
{
    SyncModeInfoPanel panel;
    panel.setSize (420, 300);
    EXPECT_EQ (panel.getLabel ("warning").getHeight(), 0);
    EXPECT_EQ (panel.getLabel ("migrationDesc").getHeight(), 0);
    EXPECT_GT (panel.getLabel ("localDesc").getHeight(), 0);

    panel.setSize (64, 300);
    EXPECT_EQ (panel.getTitleLabel().getWidth(), 0);
    EXPECT_EQ (panel.getCloseButton().getWidth(), 28);

    panel.setSize (36, 300);
    EXPECT_EQ (panel.getCloseButton().getWidth(), 0);
    EXPECT_EQ (panel.getLabel ("cloudTitle").getWidth(), 0);
}

TEST (SyncModeInfoPanelLayout, SlidesFromOneWidthLeftToItsPlace)
{
    brisolan::test::ManualPacerClock clock;
    juce::Component overlay;
    SyncModeInfoPanel panel;
    overlay.addChildComponent (panel);
    panel.shownBounds = { 130, 70, 420, 640 };
    // Steps of the slide on the ledger's clock; its first step takes its start.
    const auto stepAfter = [&] (double ms)
    {
        clock.advance (ms);
        Tick::stepTicksOf (panel);
    };
    panel.startShowing();

    stepAfter (0.0);
    EXPECT_EQ (panel.getX(), 130 - 420);
    stepAfter (150.0);
    EXPECT_GT (panel.getX(), 130 - 420);
    EXPECT_LT (panel.getX(), 130);
    stepAfter (150.0);
    EXPECT_EQ (name (panel.getBounds()), name (panel.shownBounds));
    EXPECT_FLOAT_EQ (panel.getProgress(), 1.0f);

    panel.startHiding();
    stepAfter (0.0);
    stepAfter (300.0);
    EXPECT_FLOAT_EQ (panel.getProgress(), 0.0f);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getX(), 130 - 420);
}

//==============================================================================
TEST (AuthModeTabStripLayout, ThreeTabsOn380Pixels)
{
    AuthModeTabStrip strip;
    strip.setLabels ({ "A", "B", "C" });
    strip.setSize (380, 40);
    for (const auto& [x, tab] : { std::pair { 0, 0 }, std::pair { 126, 0 }, std::pair { 127, 1 }, std::pair { 253, 1 }, std::pair { 254, 2 }, std::pair { 379, 2 } })
        EXPECT_EQ (strip.tabAt (x), tab) << x;

    AuthModeTabStrip empty;
    empty.setSize (380, 40);
    EXPECT_EQ (empty.tabAt (10), -1);
}

//==============================================================================
struct ErrorPlacementCase
{
    const char* label;
    int topWidth, topHeight;
    R bounds;
};

class ErrorDialogPlacement : public ::testing::TestWithParam<ErrorPlacementCase>
{
};

TEST_P (ErrorDialogPlacement, IsSizedToItsTopLevelAndCentred)
{
    const auto& c = GetParam();
    juce::Component top;
    top.setSize (c.topWidth, c.topHeight);
    LoginUtilities session;
    AuthSignupDialog dialog (&top, session);
    top.addAndMakeVisible (dialog);
    dialog.showError ("message");
    ASSERT_NE (dialog.getErrorDialog(), nullptr);
    EXPECT_EQ (dialog.getErrorDialog()->getParentComponent(), &top);
    EXPECT_EQ (name (dialog.getErrorDialog()->getBounds()), name (c.bounds));
}

INSTANTIATE_TEST_SUITE_P (TopLevels, ErrorDialogPlacement, ::testing::Values (
    ErrorPlacementCase { "small", 300, 200, { 10, 10, 280, 180 } },
    ErrorPlacementCase { "just_too_small", 312, 212, { 16, 16, 280, 180 } },
    ErrorPlacementCase { "middling", 360, 260, { 16, 16, 328, 228 } },
    ErrorPlacementCase { "large", 1000, 800, { 300, 275, 400, 250 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

struct OkButtonCase
{
    int width, height;
    R ok;
};

TEST (CustomErrorDialogLayout, OkButtonSpansTheMiddle)
{
    for (const auto& c : { OkButtonCase { 400, 250, { 50, 190, 300, 40 } }, OkButtonCase { 200, 180, { 25, 120, 150, 40 } },
                           OkButtonCase { 100, 180, { 16, 120, 68, 40 } }, OkButtonCase { 20, 100, { 16, 40, 0, 40 } } })
    {
        CustomErrorDialog dialog ("Title", "Message");
        dialog.setSize (c.width, c.height);
        EXPECT_EQ (name (dialog.getOkButton().getBounds()), name (c.ok)) << c.width;
    }
}
} // namespace
