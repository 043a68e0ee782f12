#pragma once

#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/RightSlidePanelHost.h"

#include <gtest/gtest.h>

namespace editor_test
{
// A real processor and its editor at the default size, for tests that open and close the editor's drawers.
class EditorDrawerFixture : public ::testing::Test
{
protected:
    using Editor = IXENLimiterAudioProcessorEditorV2;

    void SetUp() override
    {
        editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
        editor->setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
        pumpMessages();
    }

    // The drawer exists and has finished sliding.
    bool settled (Editor::Drawer drawer) const
    {
        auto* host = editor->getDrawerHost (drawer);
        return host != nullptr && ! host->isAnimating();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = makeProcessor();
    std::unique_ptr<Editor> editor;
};
} // namespace editor_test
