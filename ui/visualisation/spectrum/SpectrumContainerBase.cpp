/*
 * Runs the settings overlay as one unit: a derived container adds its rows and creates the
 * buttons, and from then on one visibility call switches cards, close button and rows together and
 * lays the component out again. The gear and the close button both end in that call, which keeps
 * the gear's toggle state and the stored flag in step. Stacking depends on the order of calls: the
 * cards are raised first, then the rows and buttons above them.
 */
#include "ui/visualisation/spectrum/SpectrumContainerBase.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/spectrum/SpectrumSettingsIcons.h"

SpectrumContainerBase::~SpectrumContainerBase()
{
    // The derived part is already destroyed here, so callbacks that may refer to it are dropped
    // before the controls go. The buttons are checked for null because createSettingsButtons may
    // not have run.
    for (auto& d : dropDowns)
        d->getComboBox().onChange = nullptr;
    if (settingsButton != nullptr)
        settingsButton->onClick = nullptr;
    if (closeSettingsButton != nullptr)
        closeSettingsButton->onClick = nullptr;
}

void SpectrumContainerBase::addSettingRow (const juce::String& parameterId)
{
    // Both lists must grow together: the loops below run to the label count and use the same index
    // for the drop-downs.
    labels.push_back (std::make_unique<juce::Label>());
    dropDowns.push_back (std::make_unique<RoundedDropDownContainer> (parameterId));
}

void SpectrumContainerBase::createSettingsButtons()
{
    // The handlers ignore a container that has left its parent: it is on its way out.
    juce::Component::SafePointer<SpectrumContainerBase> safe (this);

    settingsButton = std::make_unique<ToggleIconButtonComponent>();
    settingsButton->setIconFromSvg (SpectrumSettingsIcons::gearSvg());
    settingsButton->setIconInset (4.0f);
    settingsButton->setClickingTogglesState (true);
    settingsButton->onClick = [safe]
    {
        // The click has already flipped the toggle state, so the value read here is the state the
        // user asked for.
        if (safe != nullptr && safe->getParentComponent() != nullptr)
            safe->setSettingsOverlayVisible (safe->settingsButton->getToggleState());
    };
    addAndMakeVisible (*settingsButton);

    closeSettingsButton = std::make_unique<ToggleIconButtonComponent>();
    closeSettingsButton->setUpAsCloseButton (SpectrumSettingsIcons::crossSvg());
    closeSettingsButton->setIconInset (6.0f);
    closeSettingsButton->onClick = [safe]
    {
        if (safe != nullptr && safe->getParentComponent() != nullptr)
            safe->setSettingsOverlayVisible (false);
    };
    addAndMakeVisible (*closeSettingsButton);

    for (auto& card : settingsBackdropCards)
    {
        card = std::make_unique<RoundedPanelBase>();
        addAndMakeVisible (*card);
    }
}

void SpectrumContainerBase::setSettingsTooltips (const juce::String& settingsTip, const juce::String& closeTip)
{
    settingsButton->setTooltip (settingsTip);
    closeSettingsButton->setTooltip (closeTip);
}

void SpectrumContainerBase::configureSettingsLabel (juce::Label& label, const juce::String& text, float fontHeight)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (fontHeight));
    label.setColour (juce::Label::textColourId, TemplateConstantsV2::WindowContainer::CONTROL_LABEL);
    label.setJustificationType (juce::Justification::centred);
}

// Needs createSettingsButtons to have run, as the buttons and cards are used unchecked.
void SpectrumContainerBase::setSettingsOverlayVisible (bool shouldBeVisible)
{
    settingsOverlayVisible = shouldBeVisible;
    // Closing by the cross also releases the gear here; without a notification the change does not
    // call back into onClick.
    settingsButton->setToggleState (shouldBeVisible, juce::dontSendNotification);
    for (auto& card : settingsBackdropCards)
        card->setVisible (shouldBeVisible);
    closeSettingsButton->setVisible (shouldBeVisible);
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i]->setVisible (shouldBeVisible);
        dropDowns[i]->setVisible (shouldBeVisible);
    }
    resized();
    repaint();
}

void SpectrumContainerBase::placeSettingsButton (int rowTop, int rowHeight, int size, int rightMargin)
{
    // With a width of 400, a margin of 8 and a size of 20 the gear starts at x = 372; in a row 30
    // high from y = 10 it sits at y = 15.
    settingsButton->setBounds (getWidth() - rightMargin - size, rowTop + (rowHeight - size) / 2, size, size);
}

void SpectrumContainerBase::placeBackdropCards (juce::Rectangle<int> card)
{
    for (auto& c : settingsBackdropCards)
    {
        c->setBounds (card);
        // This also covers the rows and buttons, so bringSettingsToFront has to follow.
        c->toFront (false);
    }
}

void SpectrumContainerBase::bringSettingsToFront()
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i]->toFront (false);
        dropDowns[i]->toFront (false);
    }
    settingsButton->toFront (false);
    closeSettingsButton->toFront (false);
}

void SpectrumContainerBase::refreshSettingsColours()
{
    for (auto& l : labels)
        l->setColour (juce::Label::textColourId, TemplateConstantsV2::WindowContainer::CONTROL_LABEL);
    settingsButton->refreshThemeColours();
    closeSettingsButton->refreshThemeColours();
    for (auto& d : dropDowns)
        d->refreshThemeColours();
}
