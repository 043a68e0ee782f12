#include "ui/controls/MultibandEditorPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/locale/LocaleManager.h"
#include "ui/widgets/WidgetIcons.h"

namespace
{
juce::String tabText (int index)
{
    auto& locale = LocaleManager::getInstance();

    switch (index)
    {
        case 0:  return locale.getString ("multibandeditorpanel_tab_ixen");
        case 1:  return locale.getString ("multibandeditorpanel_tab_simple");
        case 2:  return locale.getString ("multibandeditorpanel_tab_standard");
        default: return locale.getString ("multibandeditorpanel_tab_enhanced");
    }
}

int activeIndex (int curveType) noexcept
{
    return curveType >= 1 && curveType <= 3 ? curveType : 0;
}
} // namespace

MultibandEditorPanel::MultibandEditorPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor* processor)
    : valueTreeState (state)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setLookAndFeel (&lookAndFeel);
    setCornerRadius (20.0f);
    setBackgroundHidden (true);

    for (size_t i = 0; i < editors.size(); ++i)
    {
        editors[i] = std::make_unique<DriveReductionEditor> (state, processor, (DriveReductionMode) i);
        addAndMakeVisible (*editors[i]);
    }

    for (size_t i = 1; i < editors.size(); ++i)
        editors[i]->setVisible (false);

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto text = tabText ((int) i);
        tabs[i] = std::make_unique<juce::TextButton> (text);
        tabs[i]->setButtonText (text);
        tabs[i]->addListener (this);
        addAndMakeVisible (*tabs[i]);
        tabs[i]->setToggleState ((int) i == currentCurveType.load(), juce::dontSendNotification);
    }

    closeButton.setUpAsCloseButton (WidgetIcons::makeSvg (WidgetIcons::closePath));
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    setBounds (getX(), getY(), 500, 300);
}

MultibandEditorPanel::~MultibandEditorPanel()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    setLookAndFeel (nullptr);
    closeButton.onClick = nullptr;

    for (auto& tab : tabs)
        tab->removeListener (this);
}

DriveReductionEditor& MultibandEditorPanel::getActiveEditor() const noexcept
{
    return *editors[(size_t) activeIndex (currentCurveType.load())];
}

void MultibandEditorPanel::switchToCurveType (DriveReductionMode mode)
{
    currentCurveType.store ((int) mode);

    for (auto& editor : editors)
        editor->setVisible (false);

    getActiveEditor().setVisible (true);

    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->setToggleState ((int) i == (int) mode, juce::dontSendNotification);

    resized();
}

void MultibandEditorPanel::setVisible (bool shouldBeVisible)
{
    RoundedPanelBase::setVisible (shouldBeVisible);

    if (shouldBeVisible)
    {
        getActiveEditor().setVisible (true);
        getActiveEditor().initializeCurveFromMode();
    }
}

void MultibandEditorPanel::parentHierarchyChanged()
{
    getActiveEditor().setVisible (isVisible());

    if (isVisible() && getParentComponent() != nullptr)
        getActiveEditor().initializeCurveFromMode();
}

void MultibandEditorPanel::resized()
{
    getActiveEditor().setBounds (getLocalBounds());

    const auto w = std::max (0, getWidth() - 24);
    const auto h = std::max (0, getHeight() - 24);
    const auto s = std::min (w, 30);
    closeButton.setBounds (w - s + 12, 12, s, std::min (h, 30));
    closeButton.toFront (false);
}

void MultibandEditorPanel::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (button == tabs[i].get())
            switchToCurveType ((DriveReductionMode) i);
}

void MultibandEditorPanel::close()
{
    // Written even when already off, so the host and every listener hear the close.
    if (auto* parameter = valueTreeState.getParameter ("nav3_button"))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (0.0f);
        parameter->endChangeGesture();
    }

    if (onClose != nullptr)
        onClose();
}

void MultibandEditorPanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (MultibandEditorPanel& self) { self.applyLocale(); });
}

void MultibandEditorPanel::applyLocale()
{
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->setButtonText (tabText ((int) i));

    repaint();
}
