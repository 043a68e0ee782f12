#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A text drawn as a QR code with a two-module quiet zone. Ignores the mouse.
class QrCodeComponent : public juce::Component
{
public:
    QrCodeComponent();

    // Encodes the text; an empty text, or one the encoder refuses, leaves no code.
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    int getModuleCount() const noexcept { return moduleCount; }
    bool hasCode() const noexcept { return moduleCount > 0; }

    void paint (juce::Graphics&) override;

    juce::Colour moduleColour { juce::Colours::black };
    juce::Colour backgroundColour { juce::Colours::white };

private:
    juce::String text;
    std::vector<bool> modules;
    int moduleCount = 0;
};
