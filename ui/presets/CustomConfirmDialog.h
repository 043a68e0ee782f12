#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>
#include <memory>

// A yes-or-no question inside the preset browser: cancel on the left, confirm on the right. The answer
// reaches the callback later, on the message thread; a dialog destroyed unanswered calls nothing.
class CustomConfirmDialog : public juce::Component,
                            public Theme::ThemeRefreshable
{
public:
    CustomConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                         const juce::String& cancelText);
    ~CustomConfirmDialog() override;

    static std::unique_ptr<CustomConfirmDialog> show (juce::Component* parent, const juce::String& title, const juce::String& message,
                                                      std::function<void (bool)> callback, const juce::String& confirmText,
                                                      const juce::String& cancelText);

    static DialogPillButtonLookAndFeel& getDialogLookAndFeel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    // The message area and line limit for the current size.
    juce::Rectangle<int> messageArea() const;
    int messageLineLimit() const;

private:
    void onResult (bool confirmed);
    bool isNarrow() const noexcept { return getWidth() < 380; }

    juce::String title;
    juce::String message;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    std::function<void (bool)> onResultCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomConfirmDialog)
};
