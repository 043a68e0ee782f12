/*
 * Lays out a limiter slot: a header strip with a power button, a title and four toggles, and the
 * control panel below it. Attachments tie the toggles and a width slider to their parameters,
 * while the power button is wired by hand because it shows the inverse of limiter_bypass. A relay
 * reports parameter changes back to the buttons. Both a new size and a new language lead to
 * resized, which shares the strip among the tabs according to their label widths.
 */
#include "ui/controls/LimiterSlotPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/parameters/EditGesture.h"

#include <array>

namespace
{
// The plain text serves only while the button is built; applyLocale replaces it through textEntry.
// The pointers refer to tables held elsewhere and are not owned.
struct ColumnToggleSpec
{
    const char* text;
    const char* parameterId;
    const char* const* textEntry;
    const char* const* tooltipEntry;
};

// The order is fixed by handleParameterChange, which reaches PASS 2, SOFT and HARD as toggles 1, 2
// and 3.
const std::array<ColumnToggleSpec, 4> columnToggleSpecs { {
    { "GLOBAL", "globalNavButton", LocaleStrings::limiterslotpanel_global, TooltipStrings::limiterslot_global },
    { "PASS 2", "pass2NavButton", LocaleStrings::limiterslotpanel_pass2, TooltipStrings::limiterslot_pass2 },
    { "SOFT", "autoNavButton", LocaleStrings::limiterslotpanel_soft, TooltipStrings::limiterslot_soft },
    { "HARD", "safetyNavButton", LocaleStrings::limiterslotpanel_hard, TooltipStrings::limiterslot_hard },
} };
} // namespace

LimiterSlotPanel::LimiterSlotPanel (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);

    slotTitleLabel.setText (LocaleStrings::getLocalizedText (LocaleStrings::limiterslotpanel_title, valueTreeState), juce::dontSendNotification);
    slotTitleLabel.setFont (juce::Font (16.0f, juce::Font::bold));
    slotTitleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    slotTitleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (slotTitleLabel);

    powerButton = std::make_unique<ToggleIconButtonComponent>();
    powerButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::mobiletopbar_limiter_power, valueTreeState));

    if (auto* bypass = valueTreeState.getParameter ("limiter_bypass"))
        powerButton->setToggleState (bypass->getValue() <= 0.5f, juce::dontSendNotification);

    // The button shows power while the parameter stores bypass, so lit writes 0 and unlit writes
    // 1. The safe pointer turns a click that arrives after the panel is gone into a no-op.
    powerButton->onClick = [safe = juce::Component::SafePointer<LimiterSlotPanel> (this)]
    {
        if (safe == nullptr || safe->powerButton == nullptr)
            return;

        if (auto* bypass = safe->valueTreeState.getParameter ("limiter_bypass"))
            EditGesture::writeCompleteChange (*bypass, safe->powerButton->getToggleState() ? 0.0f : 1.0f);
    };
    addAndMakeVisible (*powerButton);

    // The slider is not added as a child here. It turns changes of the width parameter, steps 0 to
    // 5, into sliderValueChanged calls.
    widthSlider.setRange (0.0, 5.0, 1.0);
    widthSlider.addListener (this);

    if (valueTreeState.getParameter ("controlPanelWidthIncrement") != nullptr)
        widthAttachment = std::make_unique<RelayedSliderAttachment> (valueTreeState, "controlPanelWidthIncrement", widthSlider);

    controlPanel = std::make_unique<ControlPanel> (valueTreeState);
    addAndMakeVisible (*controlPanel);

    for (size_t i = 0; i < columnToggles.size(); ++i)
    {
        auto button = std::make_unique<HorizontalButton> (columnToggleSpecs[i].text);
        button->setClickingTogglesState (true);
        button->addListener (this);
        button->setFontHeight (14.0f);
        addAndMakeVisible (*button);
        columnToggles[i] = std::move (button);
    }

    for (size_t i = 0; i < columnToggles.size(); ++i)
        if (valueTreeState.getParameter (columnToggleSpecs[i].parameterId) != nullptr)
            slotAttachments[i] = std::make_unique<RelayedButtonAttachment> (valueTreeState, columnToggleSpecs[i].parameterId,
                                                                                                        *columnToggles[i]);

    // Built after the buttons, since its callback uses them. limiter_bypass is in the list because
    // the power button has no attachment to keep it in step.
    parameterRelay = std::make_unique<ParameterChangeRelay> (valueTreeState,
                                                             juce::StringArray { "pass2NavButton", "autoNavButton", "safetyNavButton", "limiter_bypass" },
                                                             [this] (const juce::String& id, float value) { handleParameterChange (id, value); });
    setLookAndFeel (&slotLookAndFeel);
}

LimiterSlotPanel::~LimiterSlotPanel()
{
    // Whatever can call into the panel or its controls is cut off first: the locale listener, the
    // relay whose callback holds this, then the attachments that refer to the slider and toggles.
    LocaleManager::getInstance().removeLocaleListener (this);
    parameterRelay.reset();
    widthAttachment.reset();

    for (auto& attachment : slotAttachments)
        attachment.reset();

    for (auto& button : columnToggles)
        button->removeListener (this);

    widthSlider.removeListener (this);
    powerButton->onClick = nullptr;
    controlPanel.reset();
    setLookAndFeel (nullptr);
}

// Works from the state alone, without a panel. The stored 0..1 value is turned back into a step
// and rounded; with no such parameter the width is that of step 1.
int LimiterSlotPanel::preferredWidth (juce::AudioProcessorValueTreeState& state)
{
    const auto* parameter = state.getParameter ("controlPanelWidthIncrement");

    if (parameter == nullptr)
        return ControlPanelLayout::widthForStep (1);

    return ControlPanelLayout::widthForStep (juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())));
}

void LimiterSlotPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto strip = std::min (h, stripHeight);
    auto x = std::min (w, 10);
    auto room = w - x;

    const auto s = std::min (room, 24);
    powerButton->setBounds (x - (24 - s) / 2, (strip - 24) / 2, 24, 24);
    room -= s;
    const auto gap = std::min (room, 8);
    x += s + gap;

    slotTitleLabel.setBounds (x, 0, std::min (room, 70), strip);

    // 136 is the 120 before the first tab, three gaps of 2 and 10 at the right end. At w = 400
    // each tab gets 66 and a is 0; at 600 the tabs stop at 85 and a = 62 shifts them towards the
    // middle. At 232 the formula gives 24, the same as the fixed width used below it.
    const auto b = w >= 232 ? std::min ((w - 136) / 4, 85) : 24;
    const auto a = (w - 4 * b - 136) / 2;

    // Equal tabs while every label shows whole in one; otherwise each tab takes the width its label needs
    // at the smallest face and the tabs share what is left, so no label is cut where the strip has room.
    std::array<int, 4> widths { b, b, b, b };
    auto needed = 3 * 2;
    auto allFit = true;
    std::array<int, 4> needs {};
    for (size_t i = 0; i < needs.size(); ++i)
    {
        needs[i] = columnToggles[i]->widthToShowLabel();
        needed += needs[i];
        allFit = allFit && needs[i] <= b;
    }
    const auto tabRoom = 4 * b + 3 * 2;
    if (! allFit && needed <= tabRoom)
    {
        // With b = 66 there are 270 pixels. Labels needing 50, 60, 40 and 80 use 236 with the
        // gaps, so each tab gains 8 and the last also takes the remaining 2: 58, 68, 48 and 90.
        const auto share = (tabRoom - needed) / 4;
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = needs[i] + share;
        widths[3] += tabRoom - needed - 4 * share;
    }

    auto tabX = a + 120;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        columnToggles[i]->setBounds (tabX, 5, widths[i], 30);
        tabX += widths[i] + 2;
    }

    // strip is at most h, so the height left for the control panel cannot turn negative.
    controlPanel->setBounds (0, strip, w, h - strip);
}

void LimiterSlotPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &widthSlider)
        return;

    // The panel's width is set by its parent, so the parent is asked to lay out again. It is
    // looked up when the posted call runs, as the panel may have been detached by then.
    MessageThreadCall::post (*this, [] (LimiterSlotPanel& panel)
    {
        if (auto* parent = panel.getParentComponent())
            parent->resized();
    });
}

void LimiterSlotPanel::handleParameterChange (const juce::String& id, float value)
{
    if (getParentComponent() == nullptr)
        return;

    // The nav toggles get their state from the attachments and need just a repaint. The power
    // button's state is set here, inverted and without notification, so a change from the host is
    // not written back through onClick.
    if (id == "pass2NavButton")
        columnToggles[1]->repaint();
    else if (id == "autoNavButton")
        columnToggles[2]->repaint();
    else if (id == "safetyNavButton")
        columnToggles[3]->repaint();
    else if (id == "limiter_bypass")
        powerButton->setToggleState (value <= 0.5f, juce::dontSendNotification);
}

void LimiterSlotPanel::localeChanged()
{
    // applyLocale changes components, which belongs on the message thread, so the work goes
    // through MessageThreadCall instead of running directly in the listener.
    MessageThreadCall::run (*this, [] (LimiterSlotPanel& self) { self.applyLocale(); });
}

void LimiterSlotPanel::applyLocale()
{
    slotTitleLabel.setText (LocaleStrings::getLocalizedText (LocaleStrings::limiterslotpanel_title, valueTreeState), juce::dontSendNotification);
    powerButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::mobiletopbar_limiter_power, valueTreeState));

    for (size_t i = 0; i < columnToggles.size(); ++i)
    {
        auto& button = *columnToggles[i];
        const auto label = LocaleStrings::getLocalizedText (columnToggleSpecs[i].textEntry, valueTreeState);

        // Both state texts, so that a state change cannot bring back the text the button was built with.
        if (label != button.getButtonText())
        {
            button.setStateTexts (label, label);
            button.repaint();
        }

        button.setTooltip (TooltipStrings::getTooltipText (columnToggleSpecs[i].tooltipEntry, valueTreeState));
    }

    // The tab widths depend on the labels, so new texts need a new layout even though the panel's
    // size is unchanged.
    resized();
    repaint();
}

void LimiterSlotPanel::refreshThemeColours()
{
    slotTitleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    repaint();
}
