#include "BarsTestSupport.h"
#include "ui/bars/BottomBarPanel.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

// Paints the whole editor as the plug-in hosts show it and as the standalone application shows it, with the
// category menu, the bottom menu and the language menu open, into build/<tree>/screenshots/bars_*.png.

namespace
{
using namespace bars_test;

void save (juce::Component& component, const juce::String& name)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots").getChildFile ("bars_" + name + ".png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

class BarsScreenshot : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        clearPresetLibrary();
        processor = makeProcessor (GetParam());
        auto& tree = processor->getParameterTree();
        useEnglish (&tree);
        writePreset (tree, "SIMPLE_L1", "Warm Glue", true);
        writePreset (tree, "SIMPLE_L1", "Punchy Master", false);
        tree.state.setProperty ("currentPresetCategory", "SIMPLE_L1", nullptr);

        editor.reset (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setSize (1280, 800);
        // On the desktop, as a host shows it: a menu only stays open over a showing editor.
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
        pumpUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; });
        pumpFor (200);
        main = dynamic_cast<MasterEditor&> (*editor).getMainEditor();
        ASSERT_NE (main, nullptr);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();

        if (editor != nullptr)
        {
            editor->removeFromDesktop();
            processor->editorBeingDeleted (editor.get());
        }

        editor.reset();
        processor.reset();
        pumpMessages();
    }

    juce::String mode() const { return GetParam() ? "standalone" : "plugin"; }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    IXENLimiterAudioProcessorEditorV2* main = nullptr;
};

TEST_P (BarsScreenshot, BothBarsWithTheirMenusOpen)
{
    auto& topBar = *main->getTopBar();
    auto& bottomBar = *main->getBottomBar();

    topBar.stepPreset (+1);
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::SlotB);
    processor->peakDetectionOverrideReason.store (2);
    setPlain (processor->getParameterTree(), "demoPlayerEnabled", 1.0f);
    Tick::stepTicksOf (bottomBar);
    pumpFor (50);

    EXPECT_EQ (topBar.getAudioSettingsButton() != nullptr, GetParam());
    EXPECT_EQ (bottomBar.getMenu().getPopup().getAudioSettingsEntry() != nullptr, GetParam());

    save (*editor, mode() + "_editor");

    // A menu closes when the window loses the focus (the window manager still showing it, or another test's
    // window on the same display taking it): try again.
    for (int attempt = 0; attempt < 40 && ! topBar.isCategoryMenuOpen(); ++attempt)
    {
        editor->toFront (true);
        pumpFor (50);
        topBar.getPresetPill().onMenuToggle (true);
        pumpFor (150);
    }

    EXPECT_TRUE (topBar.isCategoryMenuOpen());
    save (*editor, mode() + "_category_menu");
    juce::PopupMenu::dismissAllActiveMenus();
    pumpFor (50);

    if (GetParam())
    {
        topBar.muteInputStateChanged (true);
        pumpMessages();
    }

    bottomBar.getMenu().getMenuButton().triggerClick();
    pumpUntil ([&bottomBar] { return bottomBar.getMenu().isOpen(); });
    pumpFor (50);
    EXPECT_TRUE (bottomBar.getMenu().isOpen());
    save (*editor, mode() + "_bottom_menu");
    bottomBar.getMenu().close();

    bottomBar.showLanguagePopupMenu();
    pumpFor (100);
    save (*editor, mode() + "_language_menu");

    processor->peakDetectionOverrideReason.store (0);
}

INSTANTIATE_TEST_SUITE_P (Deliverables, BarsScreenshot, ::testing::Bool(),
                          [] (const auto& testCase) { return std::string (testCase.param ? "standalone" : "plugin"); });
} // namespace
