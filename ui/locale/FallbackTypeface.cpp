/*
 * Splits text into runs by the face chosen for each character, then measures and places each run
 * with that face. faceIndexFor makes the choice, opening fallbacks as its search reaches them, and
 * forEachRun hands the runs to the width and position methods. The position method packs the
 * face's index into each glyph number, and the outline and edge table methods unpack it to reach
 * the same face. Choices are kept in a table common to the objects of one family and style.
 */
#include "ui/locale/FallbackTypeface.h"

#include <map>
#include <utility>

namespace
{
// No face has a glyph for this one, so each face answers it with its box.
constexpr juce::juce_wchar unassigned = 0x10fffd;

int glyphOf (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    return glyphs.isEmpty() ? -1 : glyphs.getFirst();
}

juce::Path outlineOf (juce::Typeface& face, int glyph)
{
    juce::Path outline;
    if (glyph >= 0)
        face.getOutlineForGlyph (glyph, outline);
    return outline;
}

float capitalHeight (juce::Typeface& face)
{
    return outlineOf (face, glyphOf (face, 'H')).getBounds().getHeight();
}

// One face of each fallback family and style for the process: a face keeps the glyphs it has looked up,
// so each character is looked up in it once.
juce::Typeface::Ptr sharedFace (const juce::String& family, const juce::String& style)
{
    static juce::CriticalSection lock;
    static std::map<std::pair<juce::String, juce::String>, juce::Typeface::Ptr> faces;
    const juce::ScopedLock held (lock);
    auto& face = faces[{ family, style }];
    // Created straight from the system, past the look-and-feel, whose getTypefaceForFont would
    // wrap the fallback in another FallbackTypeface. A null result is tried again on the next
    // call.
    if (face == nullptr)
        face = juce::Typeface::createSystemTypefaceFor (juce::Font (family, style, 10.0f));
    return face;
}
juce::CriticalSection& choicesLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::shared_ptr<std::unordered_map<juce::juce_wchar, size_t>> sharedChoices (const juce::String& family, const juce::String& style)
{
    static std::map<std::pair<juce::String, juce::String>, std::shared_ptr<std::unordered_map<juce::juce_wchar, size_t>>> tables;
    const juce::ScopedLock held (choicesLock());
    // The table holds positions in the faces list, so objects of one family and style must have
    // the same fallbacks in the same order, as wrap gives them.
    auto& table = tables[{ family, style }];
    if (table == nullptr)
        table = std::make_shared<std::unordered_map<juce::juce_wchar, size_t>>();
    return table;
}
} // namespace

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr ownFace, const juce::StringArray& fallbackFamilies)
    : juce::Typeface (ownFace->getName(), ownFace->getStyle()), own (ownFace),
      faceOfCharacter (sharedChoices (ownFace->getName(), ownFace->getStyle()))
{
    faces.resize ((size_t) fallbackFamilies.size() + 1);
    faces[0].family = ownFace->getName();
    faces[0].typeface = ownFace;
    for (int i = 0; i < fallbackFamilies.size(); ++i)
        faces[(size_t) i + 1].family = fallbackFamilies[i];
}

juce::Typeface::Ptr FallbackTypeface::wrap (juce::Typeface::Ptr ownFace)
{
    // Wrapping twice would search the same fallbacks at two levels and mix both levels' face
    // indices in one glyph number.
    if (ownFace == nullptr || dynamic_cast<FallbackTypeface*> (ownFace.get()) != nullptr)
        return ownFace;
    return new FallbackTypeface (ownFace, fallbackFamiliesFor (ownFace->getName()));
}

juce::StringArray FallbackTypeface::fallbackFamiliesFor (const juce::String& ownFamily)
{
    // Listed once, at the first call: a family registered with the framework later is not found,
    // so font folders must be scanned before a face is first wrapped.
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    static const juce::StringArray broad { "DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans", "Noto Sans CJK JP",
                                           "Source Han Sans JP", "Noto Sans JP", "Noto Sans CJK SC", "Noto Sans CJK KR",
                                           "WenQuanYi Zen Hei", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari",
                                           "Noto Sans Thai", "Noto Sans Symbols", "Noto Sans Symbols2" };
    juce::StringArray families;
    for (const auto& family : broad)
        if (installed.contains (family) && family != ownFamily)
            families.add (family);
    return families;
}

FallbackTypeface::Face* FallbackTypeface::open (size_t index)
{
    auto& face = faces[index];
    if (! face.opened)
    {
        // Set before the attempt, so a family that yields no face is not asked for again by this
        // object.
        face.opened = true;
        if (face.typeface == nullptr)
            face.typeface = sharedFace (face.family, getStyle());
        if (face.typeface != nullptr)
        {
            face.missingGlyph = glyphOf (*face.typeface, unassigned);
            face.missingOutline = outlineOf (*face.typeface, face.missingGlyph);
            const auto ownHeight = capitalHeight (*own), theirs = capitalHeight (*face.typeface);
            // With capitals 0.72 high in the own face and 0.80 here, the scale is 0.9. A height of
            // 0 on either side leaves 1, which also avoids dividing by zero.
            face.scale = index > 0 && ownHeight > 0.0f && theirs > 0.0f ? ownHeight / theirs : 1.0f;
        }
    }
    return face.typeface != nullptr ? &face : nullptr;
}

// Call with the lock held.
size_t FallbackTypeface::faceIndexFor (juce::juce_wchar character)
{
    {
        const juce::ScopedLock held (choicesLock());
        if (const auto known = faceOfCharacter->find (character); known != faceOfCharacter->end())
            return known->second;
    }

    // 0 stays when no face has the character, so the own face draws its box. Whitespace and
    // control characters go to it without a search.
    size_t chosen = 0;
    if (! juce::CharacterFunctions::isWhitespace (character) && character >= 0x20)
        for (size_t i = 0; i < faces.size(); ++i)
            if (auto* face = open (i))
            {
                const auto glyph = glyphOf (*face->typeface, character);
                // A face may answer a missing character with no glyph, with its box's number, or
                // with another number whose outline is the same box; each counts as missing.
                if (glyph >= 0 && glyph != face->missingGlyph && outlineOf (*face->typeface, glyph) != face->missingOutline)
                {
                    chosen = i;
                    break;
                }
            }
    // choicesLock is free during the search, so another thread may have stored the character
    // meanwhile; emplace then leaves that entry in place.
    const juce::ScopedLock held (choicesLock());
    faceOfCharacter->emplace (character, chosen);
    return chosen;
}

template <typename Run>
void FallbackTypeface::forEachRun (const juce::String& text, Run&& run)
{
    const juce::ScopedLock held (lock);
    auto start = text.getCharPointer();
    auto runFace = start.isEmpty() ? size_t { 0 } : faceIndexFor (*start);
    for (auto p = start; ! p.isEmpty();)
    {
        const auto here = p;
        const auto face = faceIndexFor (p.getAndAdvance());
        // In "Ж Ж" with an own face that lacks Ж, the space goes back to face 0, giving three
        // runs.
        if (face != runFace)
        {
            run (faces[runFace], runFace, juce::String (start, here));
            start = here;
            runFace = face;
        }
    }
    if (! start.isEmpty())
        run (faces[runFace], runFace, juce::String (start));
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    auto width = 0.0f;
    forEachRun (text, [&width] (Face& face, size_t, const juce::String& run) { width += face.typeface->getStringWidth (run) * face.scale; });
    return width;
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    auto x = 0.0f;
    xOffsets.add (0.0f);
    forEachRun (text, [&] (Face& face, size_t index, const juce::String& run)
    {
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face.typeface->getGlyphPositions (run, runGlyphs, runOffsets);
        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            // Glyph 65 of face 2 becomes 2 * 16777216 + 65 = 33554497; a glyph of the own face
            // keeps its number.
            glyphs.add (((int) index << faceShift) | runGlyphs[i]);
            // There is one offset more than glyphs, the last being the end of the text. After a
            // run ending at 12, run offsets 0, 5, 11 at scale 0.9 add 16.5 and 21.9; the run's 0
            // is left out, being the 12 already there.
            xOffsets.add (x + runOffsets[i + 1] * face.scale);
        }
        x += (runOffsets.isEmpty() ? 0.0f : runOffsets.getLast()) * face.scale;
    });
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    const auto index = (size_t) (glyphNumber >> faceShift);
    if (index == 0 || index >= faces.size() || faces[index].typeface == nullptr)
        return own->getOutlineForGlyph (glyphNumber, path);
    auto& face = faces[index];
    const auto found = face.typeface->getOutlineForGlyph (glyphNumber & ((1 << faceShift) - 1), path);
    path.applyTransform (juce::AffineTransform::scale (face.scale));
    return found;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    const auto index = (size_t) (glyphNumber >> faceShift);
    if (index == 0 || index >= faces.size() || faces[index].typeface == nullptr)
        return own->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
    auto& face = faces[index];
    // Scaled first, then transformed: the other order would scale any offset in the transform as
    // well.
    return face.typeface->getEdgeTableForGlyph (glyphNumber & ((1 << faceShift) - 1),
                                                juce::AffineTransform::scale (face.scale).followedBy (transform), fontHeight);
}
