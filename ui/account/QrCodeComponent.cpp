/*
 * Turns a text into a grid of dark and light modules and paints it. setText() encodes once and
 * keeps the grid, and paint() only scales it to the current size. A module count of 0 means there
 * is no code, and nothing is drawn then.
 */
#include "ui/account/QrCodeComponent.h"

#include <qrcodegen.hpp>

QrCodeComponent::QrCodeComponent()
{
    setInterceptsMouseClicks (false, false);
}

void QrCodeComponent::setText (const juce::String& newText)
{
    // An unchanged text costs neither an encoding nor a repaint.
    if (newText == text)
        return;

    text = newText;
    modules.clear();
    moduleCount = 0;

    if (text.isNotEmpty())
    {
        try
        {
            using qrcodegen::QrSegment;
            const std::string utf8 = text.toStdString();
            // Picks the most compact mode that can hold the text: "12345" is numeric, "AB-12"
            // alphanumeric, and anything with lower-case letters goes in as UTF-8 bytes.
            const auto segment = QrSegment::isNumeric (utf8.c_str())        ? QrSegment::makeNumeric (utf8.c_str())
                               : QrSegment::isAlphanumeric (utf8.c_str()) ? QrSegment::makeAlphanumeric (utf8.c_str())
                                                                            : QrSegment::makeBytes (std::vector<std::uint8_t> (utf8.begin(), utf8.end()));
            const auto code = qrcodegen::QrCode::encodeSegments ({ segment }, qrcodegen::QrCode::Ecc::MEDIUM);
            const auto size = code.getSize();
            modules.resize ((size_t) (size * size));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    modules[(size_t) (y * size + x)] = code.getModule (x, y);
            moduleCount = size;
        }
        catch (...)
        {
            // The encoder throws when a text is too long for a QR code. The text is still
            // remembered, so setting it again does not repeat the attempt.
            modules.clear();
            moduleCount = 0;
        }
    }
    repaint();
}

void QrCodeComponent::paint (juce::Graphics& g)
{
    if (moduleCount == 0)
        return;

    const auto side = (float) juce::jmin (getWidth(), getHeight());
    // The 4 extra modules are the quiet zone, two on each side: 25 modules in 290 pixels are 10
    // pixels each.
    const auto m = side / (float) (moduleCount + 4);
    const auto ox = ((float) getWidth() - side) * 0.5f;
    const auto oy = ((float) getHeight() - side) * 0.5f;

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (ox, oy, side, side, 1.5f * m);

    g.setColour (moduleColour);
    for (int r = 0; r < moduleCount; ++r)
    {
        // Edges are rounded, not sizes, so neighbours share an edge without gaps or overlaps. With
        // modules of 4.4 pixels and no offset, the edges 8.8, 13.2 and 17.6 become 9, 13 and 18.
        const auto top = juce::roundToInt (oy + (float) (r + 2) * m);
        const auto bottom = juce::roundToInt (oy + (float) (r + 3) * m);
        for (int c = 0; c < moduleCount; ++c)
        {
            if (! modules[(size_t) (r * moduleCount + c)])
                continue;
            const auto left = juce::roundToInt (ox + (float) (c + 2) * m);
            const auto right = juce::roundToInt (ox + (float) (c + 3) * m);
            g.fillRect (left, top, right - left, bottom - top);
        }
    }
}
