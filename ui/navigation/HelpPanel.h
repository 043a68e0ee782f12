#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The help strip: the heading "HELP" and, beside it, the tooltip of the control under the pointer (written in
// by the editor's tooltip relay) or a standing hint.
class HelpPanel : public RoundedPanelBase,
                  public Theme::ThemeRefreshable,
                  private LocaleListener
{
public:
    explicit HelpPanel (juce::AudioProcessorValueTreeState&);
    ~HelpPanel() override;

    // Shows a relayed tooltip; an empty text brings back the standing hint.
    void showTooltip (const juce::String& text);
    void clearTooltip();

    void applyThemeColours();
    void refreshLookAndFeelColours();

    void refreshThemeColours() override;
    void resized() override;
    void paintContent (juce::Graphics&) override;

    juce::TextEditor& getTextArea() noexcept { return textArea; }
    juce::String getHeading();

private:
    void localeChanged() override;
    void recolourText();

    juce::AudioProcessorValueTreeState& parameters;
    AppDesLookAndFeel panelLookAndFeel;
    juce::TextEditor textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};
