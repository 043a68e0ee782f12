#pragma once

#include "ui/constants/TemplateConstantsV2.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <juce_gui_basics/juce_gui_basics.h>

// Screenshots that GUI tests write into the build folder's screenshots/ for a person
// to look at.
namespace brisolan::test
{
inline juce::File screenshotFolder()
{
    return juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots");
}

// Writes the image as <name>.png, replacing an earlier one.
inline void saveScreenshotImage (const juce::Image& image, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name + ".png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// The component as it draws itself.
inline void saveScreenshot (juce::Component& component, const juce::String& name)
{
    saveScreenshotImage (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), name);
}

// The component over the editor's dark background, so a panel that leaves its backdrop to its parent
// shows as a user sees it.
inline void saveScreenshotOnDarkBackground (juce::Component& component, const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, std::max (component.getWidth(), 1), std::max (component.getHeight(), 1), true);
    {
        juce::Graphics g (image);
        g.fillAll (TemplateConstantsV2::CorePalette::DARK_BG);
        g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    }
    saveScreenshotImage (image, name);
}
} // namespace brisolan::test
