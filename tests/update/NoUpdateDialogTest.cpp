#include "update/NoUpdateDialog.h"

#include "support/MessagePump.h"
#include "support/Screenshots.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/CustomNoticeDialog.h"

#include <gtest/gtest.h>

// The update notices are drawn as every other notice of the product: its card and its pill button, not
// the framework's default button.
TEST (NoUpdateDialog, TheNoticesAreDrawnAsTheProductsNoticeCards)
{
    LocaleManager::getInstance().loadLocale ("en");
    juce::Component owner;
    owner.setSize (800, 600);
    const auto failure = NoUpdateDialog::showFailureOver (owner);
    const auto upToDate = NoUpdateDialog::showOver (owner, "1.0.0");
    ASSERT_NE (failure, nullptr);
    ASSERT_NE (upToDate, nullptr);
    EXPECT_EQ (failure->getTitleLabel().getText(), "Update Check Failed");

    CustomNoticeDialog reference ("Preset Saved", "saved");
    reference.setSize (failure->getWidth(), failure->getHeight());
    const auto referenceLook = typeid (reference.getOkButton().getLookAndFeel()).name();
    for (auto* notice : { failure.getComponent(), upToDate.getComponent() })
    {
        EXPECT_STREQ (typeid (notice->getOkButton().getLookAndFeel()).name(), referenceLook);
        // The card's fill at its centre is the notice card's.
        const auto drawn = notice->createComponentSnapshot (notice->getLocalBounds(), false, 1.0f);
        const auto expected = reference.createComponentSnapshot (reference.getLocalBounds(), false, 1.0f);
        EXPECT_EQ (drawn.getPixelAt (12, drawn.getHeight() / 2), expected.getPixelAt (12, expected.getHeight() / 2));
    }
    brisolan::test::saveScreenshot (*failure, "update_check_failed_notice");

    for (auto* notice : { failure.getComponent(), upToDate.getComponent() })
        notice->getOkButton().onClick();
    brisolan::test::pumpMessages();
}
