/*
 * Frames the performance panel with a title and a close button, and passes locale, theme and
 * walkthrough calls on to it. Closing is only requested: the button and its walkthrough target
 * both call onCloseRequested, which the owner supplies. Locale and figure updates go through
 * MessageThreadCall, because they write to labels and may be asked for from another thread.
 */
#include "ui/navigation/OptimizationDataPanel.h"

#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/widgets/WidgetIcons.h"

OptimizationDataPanel::OptimizationDataPanel (juce::AudioProcessorValueTreeState& s, IXENLimiterAudioProcessor& processor)
    : state (s)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);

    titleLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (WidgetIcons::makeSvg (WidgetIcons::drawerClosePath));
    // The weak reference turns a click that arrives after the panel is gone into a no-op, and an
    // unset onCloseRequested is skipped.
    closeButton->onClick = [safeThis = juce::WeakReference<OptimizationDataPanel> (this)]
    {
        if (safeThis != nullptr && safeThis->onCloseRequested)
            safeThis->onCloseRequested();
    };
    addAndMakeVisible (*closeButton);

    performancePanel = std::make_unique<OptimizationPanel> (state, processor);
    addAndMakeVisible (*performancePanel);

    // Needs both children to exist, since applying the locale dereferences the close button and
    // the performance panel.
    localeChanged();
    refreshThemeColours();
}

OptimizationDataPanel::~OptimizationDataPanel()
{
    // Unregistering comes first so that no locale change is delivered to a panel whose children
    // are already reset.
    LocaleManager::getInstance().removeLocaleListener (this);
    closeButton->onClick = nullptr;
    onCloseRequested = nullptr;
    performancePanel.reset();
    closeButton.reset();
}

void OptimizationDataPanel::prepareToShow()
{
    MessageThreadCall::run (*this, [] (OptimizationDataPanel& self) { self.updateFigures(); });
}

void OptimizationDataPanel::updateFigures()
{
    // Goes straight to the update and so bypasses the visibility test in updateIfShowing, which
    // could still see a hidden parent while the drawer is about to open.
    performancePanel->updateMetricsDisplay();
}

void OptimizationDataPanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (OptimizationDataPanel& self) { self.applyLocale(); });
}

void OptimizationDataPanel::applyLocale()
{
    titleLabel.setText (LocaleStrings::getLocalizedText (LocaleStrings::optimization_data_panel_title, state), juce::dontSendNotification);
    closeButton->setTooltip (LocaleStrings::getLocalizedText (LocaleStrings::account_overlay_dismiss_button, state));
    performancePanel->localeChanged();
}

void OptimizationDataPanel::refreshThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    closeButton->refreshThemeColours();
    performancePanel->repaint();
    repaint();
}

void OptimizationDataPanel::resized()
{
    const auto contentWidth = juce::jmax (0, getWidth() - 24);
    const auto contentHeight = juce::jmax (0, getHeight() - 24);
    const auto headerHeight = juce::jmin (contentHeight, 34);

    closeButton->setBounds (12 + contentWidth - 30, 12 + (34 - 30) / 2, 30, 30);
    // At width 300 the content is 276 wide: the button spans 258 to 288 and the title gets 276 -
    // 30 - 8 = 238, which leaves an 8 pixel gap between them.
    const auto leftOfButton = juce::jmax (0, contentWidth - 30);
    titleLabel.setBounds (12, 12, leftOfButton - juce::jmin (leftOfButton, 8), headerHeight);

    // At height 200 the header ends at 46, the panel starts at 58 and is 12 + 176 - 58 = 130 high,
    // ending 12 above the bottom edge. A height too small for header and gap gives the panel zero
    // height, not a negative one.
    const auto panelTop = 12 + headerHeight + 12;
    performancePanel->setBounds (12, panelTop, contentWidth, juce::jmax (0, 12 + contentHeight - panelTop));
}

void OptimizationDataPanel::registerDemoTargets (TargetRegistry& registry)
{
    LegacyDemoRegistration::registerPanel (registry, LegacyDemoTargetIds::Panel::optimizationData, this, {});
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::optimizationDataClose, closeButton.get(),
                                            [safeThis = juce::WeakReference<OptimizationDataPanel> (this)]
                                            {
                                                if (safeThis != nullptr && safeThis->onCloseRequested)
                                                    safeThis->onCloseRequested();
                                            }, {});
    performancePanel->registerDemoTargets (registry);
}
