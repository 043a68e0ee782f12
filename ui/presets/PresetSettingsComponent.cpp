/*
 * Keeps a three-item drop-down and the "factory_drive_mode" parameter in step. A user's choice
 * arrives in dropdownChanged(), which writes the parameter; a parameter change arrives through the
 * relay and ends in selectModeFromParameter(), which sets the drop-down silently. The item index
 * is the parameter value, so the order of the items, the clamp to 0..2 and the check in
 * dropdownChanged() have to agree. Language changes rebuild the items and then select again from
 * the parameter, which is the one place the choice is kept.
 */
#include "ui/presets/PresetSettingsComponent.h"

#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{
// Shared by the relay, the read, the write and the demo target, so that they all address the same
// parameter.
const juce::String driveModeId { "factory_drive_mode" };
}

PresetSettingsComponent::PresetSettingsComponent (juce::AudioProcessorValueTreeState& stateToUse)
    : state (stateToUse)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);

    frostedCard.applyPanelStyle();
    frostedCard.setCaptureHideTarget (this);

    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (WidgetIcons::makeSvg (WidgetIcons::closePath));
    // The safe pointer turns null once the card is deleted, so a late click does nothing; an unset
    // onCloseRequested is skipped as well.
    closeButton->onClick = [safeThis = juce::Component::SafePointer<PresetSettingsComponent> (this)]
    {
        if (safeThis != nullptr && safeThis->onCloseRequested)
            safeThis->onCloseRequested();
    };
    addAndMakeVisible (*closeButton);

    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    fieldLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    fieldLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (fieldLabel);

    modeDropdown = std::make_unique<RoundedDropDownContainer> ("FactoryDriveMode");
    modeDropdown->setFontHeight (13.0f);
    modeDropdown->addListener (this);
    addAndMakeVisible (*modeDropdown);

    descriptionLabel.setFont (juce::Font (12.5f, juce::Font::plain));
    descriptionLabel.setJustificationType (juce::Justification::topLeft);
    descriptionLabel.setMinimumHorizontalScale (0.9f);
    addAndMakeVisible (descriptionLabel);

    // The callback ignores the reported value and reads the parameter afresh, so the clamping in
    // factoryDriveModeIndex() applies to this path too. It captures a plain this, which is why the
    // destructor drops the relay explicitly.
    parameterRelay = std::make_unique<ParameterChangeRelay> (state, juce::StringArray { driveModeId },
                                                             [this] (const juce::String&, float) { selectModeFromParameter(); });

    updateLocalizedText();
    selectModeFromParameter();
    applyThemeColours();
    // A change of size calls resized() at once, so this comes after the children have been
    // created; otherwise that first layout would pass over the missing ones.
    setSize (440, 268);
}

PresetSettingsComponent::~PresetSettingsComponent()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    // Ends the callbacks into this card before the drop-down they would update is taken apart.
    parameterRelay.reset();

    if (modeDropdown != nullptr)
        modeDropdown->removeListener (this);
}

int PresetSettingsComponent::factoryDriveModeIndex (juce::AudioProcessorValueTreeState& tree)
{
    auto* parameter = tree.getParameter (driveModeId);

    if (parameter == nullptr)
        return 1;

    // A choice parameter knows its index. For another type the normalised value is mapped back to
    // its range and rounded: with a range of 0 to 2, a stored 0.5 becomes 1.
    const auto index = dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr
                           ? static_cast<juce::AudioParameterChoice*> (parameter)->getIndex()
                           : juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
    // The drop-down has three items, so a wider parameter cannot select one that does not exist:
    // an index of 5 is shown as 2.
    return juce::jlimit (0, 2, index);
}

void PresetSettingsComponent::selectModeFromParameter()
{
    if (modeDropdown == nullptr)
        return;

    // Without dontSendNotification, showing the parameter's value would count as a choice and
    // could be written back to the parameter.
    modeDropdown->getComboBox().setSelectedItemIndex (factoryDriveModeIndex (state), juce::dontSendNotification);
    modeDropdown->syncComboThemeColours();
    modeDropdown->scheduleAsyncComboThemeSync();
}

void PresetSettingsComponent::applyThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    // Alpha 0xD9 is 217 of 255, about 85 percent, which sets the field label slightly behind the
    // title in the same colour.
    fieldLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xD9));
    descriptionLabel.setColour (juce::Label::textColourId, TC::Text::HINT);

    if (closeButton != nullptr)
        closeButton->refreshThemeColours();

    if (modeDropdown != nullptr)
        modeDropdown->refreshThemeColours();

    repaint();
}

void PresetSettingsComponent::refreshThemeColours()
{
    applyThemeColours();
}

void PresetSettingsComponent::updateLocalizedText()
{
    const auto text = [this] (const char* const* table) { return LocaleStrings::getLocalizedText (table, state); };

    titleLabel.setText (text (LocaleStrings::presetsettings_title), juce::dontSendNotification);
    fieldLabel.setText (text (LocaleStrings::presetsettings_factory_drive_label), juce::dontSendNotification);
    descriptionLabel.setText (text (LocaleStrings::presetsettings_factory_drive_desc), juce::dontSendNotification);

    if (closeButton != nullptr)
        closeButton->setTooltip (text (LocaleStrings::presetsettings_close_tooltip));

    if (modeDropdown != nullptr)
    {
        // The position is what gets stored: baseline is 0, neutral 1 and personalized 2.
        // Reordering these lines would change what an already saved value means to the user.
        modeDropdown->setItems ({ text (LocaleStrings::presetsettings_mode_baseline),
                                  text (LocaleStrings::presetsettings_mode_neutral),
                                  text (LocaleStrings::presetsettings_mode_personalized) });
        modeDropdown->setTooltip (text (LocaleStrings::presetsettings_factory_drive_label));
    }

    // The items have just been replaced, so the selection is taken from the parameter again, not
    // from what the drop-down showed before.
    selectModeFromParameter();
}

void PresetSettingsComponent::localeChanged()
{
    MessageThreadCall::run (*this, [] (PresetSettingsComponent& self)
    {
        self.updateLocalizedText();
        self.repaint();
    });
}

void PresetSettingsComponent::dropdownChanged (RoundedDropDownContainer* source, int selectedIndex)
{
    // An index of -1, which a combo box uses for no selection, fails this check just as 3 does, so
    // neither reaches the parameter.
    if (source != modeDropdown.get() || ! juce::isPositiveAndNotGreaterThan (selectedIndex, 2))
        return;

    // setValueNotifyingHost() expects a normalised value: with a range of 0 to 2, index 1 is sent
    // as 0.5.
    if (auto* parameter = state.getParameter (driveModeId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) selectedIndex));
}

void PresetSettingsComponent::registerDemoTargets (TargetRegistry& registry)
{
    LegacyDemoRegistration::registerPanel (registry, LegacyDemoTargetIds::Panel::presetSettings, this,
                                           "Preset settings card opened from the preset browser gear button.");

    if (closeButton != nullptr)
    {
        // The demo action triggers a click on the button instead of calling onCloseRequested, so
        // it takes the same route as a user's press.
        LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::presetSettingsClose, closeButton.get(),
                                                [safeThis = juce::Component::SafePointer<PresetSettingsComponent> (this)]
                                                {
                                                    if (safeThis != nullptr && safeThis->closeButton != nullptr)
                                                        safeThis->closeButton->triggerClick();
                                                },
                                                {});
    }

    if (modeDropdown != nullptr)
        LegacyDemoRegistration::registerVtsControl (registry, LegacyDemoTargetIds::Control::factoryDriveMode, modeDropdown.get(),
                                                    driveModeId, RegisteredTarget::parameterTree, {}, "slider");
}

void PresetSettingsComponent::paint (juce::Graphics& g)
{
    // The backing is drawn straight into this component's graphics, beneath the children, and
    // needs its bounds set to the card's current size first.
    frostedCard.setBounds (getLocalBounds());
    frostedCard.paint (g);
}

void PresetSettingsComponent::resized()
{
    frostedCard.setBounds (getLocalBounds());

    auto content = getLocalBounds().reduced (20);
    // Each call cuts a strip off the top of what remains, so the order of the calls is the layout.
    // At 440 by 268 the content is 400 by 228 from y 20: title at 20, field label at 64, drop-down
    // at 88, and the description gets the last 114 pixels from 134.
    const auto takeRow = [&content] (int height) { return content.removeFromTop (std::min (height, content.getHeight())); };

    auto titleRow = takeRow (30);

    if (closeButton != nullptr)
    {
        // The 20 is the top inset of the content. With a 30 pixel row the button sits at y 23; the
        // title then gives up 32 pixels, the button's 24 and a gap of 8.
        closeButton->setBounds (titleRow.getRight() - 24, 20 + (titleRow.getHeight() - 24) / 2, 24, 24);
        titleRow.removeFromRight (std::min (titleRow.getWidth(), 32));
    }

    titleLabel.setBounds (titleRow);
    takeRow (14);
    fieldLabel.setBounds (takeRow (18));
    takeRow (6);

    if (modeDropdown != nullptr)
        modeDropdown->setBounds (takeRow (34));

    takeRow (12);
    descriptionLabel.setBounds (content);
}
