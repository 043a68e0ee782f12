#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/PresetDialogPillButtonLookAndFeel.h"
#include "ui/theme/ThemeRefreshable.h"

#include <functional>
#include <memory>

// A card with a title, a message and one OK button, shown inside the preset browser's dialog layer.
// OK detaches the card and posts the callback; the owner destroys the card.
class CustomNoticeDialog : public juce::Component,
                           public Theme::ThemeRefreshable,
                           private LocaleListener
{
public:
    CustomNoticeDialog (const juce::String& title, const juce::String& message);
    ~CustomNoticeDialog() override;

    static std::unique_ptr<CustomNoticeDialog> show (juce::Component* parent, const juce::String& title, const juce::String& message,
                                                     std::function<void()> callback);

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }
    juce::TextButton& getOkButton() noexcept { return okButton; }

private:
    void onOk();

    juce::String title;
    juce::String message;
    juce::TextButton okButton;
    std::function<void()> onCloseCallback;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomNoticeDialog)
};
