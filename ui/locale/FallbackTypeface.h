#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <unordered_map>
#include <vector>

// A typeface that draws each character with the first of its faces that has a glyph for it: the face the
// font asked for, then the system's broad faces of the same style. The framework's faces draw a box for every
// character they lack and have no fallback of their own, so a name typed in letters the interface face
// does not cover ("Żółć") showed boxes. A run of characters of one face is measured and drawn by that face,
// so text the font's own face covers comes out exactly as before; a glyph from another face is scaled to the
// own face's capital height, so the letters of one line stand the same size.
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr ownFace, const juce::StringArray& fallbackFamilies);

    // The face the framework resolved for a font, with the fallback faces of its style after it.
    static juce::Typeface::Ptr wrap (juce::Typeface::Ptr ownFace);

    // The families tried after a font's own, in order: those of the broad faces that are installed.
    static juce::StringArray fallbackFamiliesFor (const juce::String& ownFamily);

    float getAscent() const override { return own->getAscent(); }
    float getDescent() const override { return own->getDescent(); }
    float getHeightToPointsFactor() const override { return own->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override { return own->isHinted(); }

private:
    struct Face
    {
        juce::String family;
        juce::Typeface::Ptr typeface;
        bool opened = false;
        int missingGlyph = 0;
        juce::Path missingOutline;
        float scale = 1.0f;
    };

    // A glyph number of a face other than the own one carries the face's index in its top bits.
    static constexpr int faceShift = 24;

    Face* open (size_t index);
    size_t faceIndexFor (juce::juce_wchar character);
    template <typename Run>
    void forEachRun (const juce::String& text, Run&& run);

    using Choices = std::unordered_map<juce::juce_wchar, size_t>;

    const juce::Typeface::Ptr own;
    std::vector<Face> faces;
    // Shared by every face made for the same family and style: the framework empties its typeface cache
    // whenever a look-and-feel is given a face, and the faces made again keep what was found.
    const std::shared_ptr<Choices> faceOfCharacter;
    juce::CriticalSection lock;
};
