#pragma once

#include "ui/backgrounds/BackgroundFrameCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <map>
#include <vector>

namespace brisolan::test
{
// A software renderer into an image that also notes every glyph it is asked to draw: the character (read
// back from the face's glyph table), its ink box in the painted component's coordinates and the clip it was
// drawn under. Glyphs that follow each other on one baseline in one face form a run, which is one painted
// text as a user reads it (spaces are not drawn, so they do not show in a run's text).
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        juce::juce_wchar character = 0;
        juce::Rectangle<float> ink;   // the glyph's outline bounds
        juce::Rectangle<float> clip;  // the clip it was drawn under
        juce::Point<float> origin;    // its baseline position
        float height = 0.0f;
    };

    struct Run
    {
        juce::String text;
        juce::Rectangle<float> ink;
        juce::Rectangle<float> clip;
        bool cut = false;  // some ink lies outside the clip it was drawn under (beyond antialiasing sideways,
                           // beyond a pixel up or down, where accents and descenders may brush the edge)
        float height = 0.0f;  // the face's height, one for the whole run
    };

    explicit GlyphRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void setOrigin (juce::Point<int> o) override
    {
        transform = juce::AffineTransform::translation (o).followedBy (transform);
        LowLevelGraphicsSoftwareRenderer::setOrigin (o);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        transform = t.followedBy (transform);
        LowLevelGraphicsSoftwareRenderer::addTransform (t);
    }
    void saveState() override
    {
        saved.push_back (transform);
        LowLevelGraphicsSoftwareRenderer::saveState();
    }
    void restoreState() override
    {
        if (! saved.empty())
        {
            transform = saved.back();
            saved.pop_back();
        }
        LowLevelGraphicsSoftwareRenderer::restoreState();
    }
    void beginTransparencyLayer (float opacity) override
    {
        saved.push_back (transform);
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override
    {
        if (! saved.empty())
        {
            transform = saved.back();
            saved.pop_back();
        }
        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = getFont();
        Glyph glyph;
        glyph.height = font.getHeight();
        glyph.character = characterOf (font, glyphNumber);
        const auto toTarget = t.followedBy (transform);
        glyph.origin = juce::Point<float>().transformedBy (toTarget);

        if (auto face = font.getTypefacePtr())
        {
            juce::Path outline;
            face->getOutlineForGlyph (glyphNumber, outline);
            glyph.ink = outline.getBoundsTransformed (juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                                          .followedBy (toTarget));
        }
        glyph.clip = getClipBounds().toFloat().transformedBy (transform);
        glyphs.push_back (glyph);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    // The glyphs in drawing order gathered into runs.
    std::vector<Run> runs() const
    {
        std::vector<Run> result;
        const Glyph* previous = nullptr;
        for (const auto& g : glyphs)
        {
            const auto sameRun = previous != nullptr && std::abs (previous->origin.y - g.origin.y) < 0.5f
                                 && std::abs (previous->height - g.height) < 0.01f && g.origin.x >= previous->origin.x
                                 && g.origin.x - previous->ink.getRight() < g.height * 1.5f && previous->clip == g.clip;
            if (! sameRun)
                result.push_back ({ {}, g.ink, g.clip, false, g.height });
            auto& run = result.back();
            run.text << juce::String::charToString (g.character);
            run.ink = run.ink.getUnion (g.ink);
            if (! g.ink.isEmpty() && ! g.clip.expanded (0.5f, 1.0f).contains (g.ink))
                run.cut = true;
            previous = &g;
        }
        return result;
    }

    juce::StringArray texts() const
    {
        juce::StringArray result;
        for (const auto& run : runs())
            result.add (run.text);
        return result;
    }

    std::vector<Glyph> glyphs;

private:
    // Glyph numbers back to characters, per face, over the scripts the interface is written in. The faces
    // the interface resolves number a glyph by its character (in the low 24 bits): that is tried first.
    static juce::juce_wchar characterOf (const juce::Font& font, int glyphNumber)
    {
        static std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> tables;
        auto face = font.getTypefacePtr();
        if (face == nullptr)
            return '?';
        if (const auto guess = (juce::juce_wchar) (glyphNumber & 0xffffff); guess > 0)
        {
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (guess), numbers, offsets);
            if (numbers.size() == 1 && numbers[0] == glyphNumber)
                return guess;
        }
        auto& table = tables[face.get()];
        if (table.empty())
        {
            const std::pair<int, int> ranges[] = { { 0x21, 0x24f }, { 0x370, 0x4ff }, { 0x2000, 0x22ff }, { 0x2460, 0x27bf },
                                                   { 0x3000, 0x30ff }, { 0x4e00, 0x9fff }, { 0xff00, 0xffef } };
            for (const auto& [first, last] : ranges)
            {
                juce::String chars;
                for (auto c = first; c <= last; ++c)
                    chars << juce::String::charToString ((juce::juce_wchar) c);
                juce::Array<int> numbers;
                juce::Array<float> offsets;
                face->getGlyphPositions (chars, numbers, offsets);
                for (int i = 0; i < numbers.size() && i < chars.length(); ++i)
                    if (numbers[i] > 0)
                        table.emplace (numbers[i], chars[i]);
            }
            table.emplace (-1, '?');
        }
        const auto found = table.find (glyphNumber);
        return found != table.end() ? found->second : (juce::juce_wchar) '?';
    }

    juce::AffineTransform transform;
    std::vector<juce::AffineTransform> saved;
};

// What painting the component (with its children) draws as text. A child buffered to an image paints into
// that image, out of the recorder's sight: the framework's buffers are dropped for the paint and put back
// after it (the background's own frame cache stays, it draws no text).
inline std::vector<GlyphRecorder::Run> paintedRuns (juce::Component& component)
{
    std::vector<juce::Component::SafePointer<juce::Component>> buffered;
    const std::function<void (juce::Component&)> unbuffer = [&] (juce::Component& c)
    {
        if (auto* cache = c.getCachedComponentImage(); cache != nullptr && dynamic_cast<BackgroundFrameCache*> (cache) == nullptr)
        {
            c.setCachedComponentImage (nullptr);
            buffered.emplace_back (&c);
        }
        for (auto* child : c.getChildren())
            unbuffer (*child);
    };
    unbuffer (component);

    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paintEntireComponent (g, true);
    }
    for (auto& c : buffered)
        if (c != nullptr)
            c->setBufferedToImage (true);
    return recorder.runs();
}

inline juce::StringArray paintedTexts (juce::Component& component)
{
    juce::StringArray result;
    for (const auto& run : paintedRuns (component))
        result.add (run.text);
    return result;
}
} // namespace brisolan::test
