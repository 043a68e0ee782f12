#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"
#include "ui/backgrounds/BackgroundWorkers.h"

#include <atomic>
#include <memory>

// Background style "Crossfeed": three full-size layers of embedded artwork over the base colour, always
// still. After a theme change it recolours the base and middle layers to the theme's two accents on its
// own worker thread and swaps them in on the message thread. The layers are decoded, adjusted and
// flattened into one image at the component's size on that worker too; until the picture for the
// current size and colours arrives, the last one is shown stretched (or the base colour). Deleting the
// style cancels its jobs without waiting for them.
class CrossfeedImageBackground : public BackgroundStyleBase, private juce::ChangeListener
{
public:
    struct Artwork
    {
        juce::Image base, middle, top;
    };

    CrossfeedImageBackground();   // the embedded artwork
    explicit CrossfeedImageBackground (Artwork artwork);
    ~CrossfeedImageBackground() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A copy with every pixel's brightness multiplied and, for images with alpha, its opacity scaled.
    static juce::Image adjustImage (const juce::Image& image, float brightness, float opacity);

    // The three embedded layers, decoded on the calling thread (any thread).
    static Artwork embeddedArtwork();

    // Starts one recolour job with the current accent colours.
    void refreshRemappedBackground();

    bool isRemapInFlight() const noexcept { return remapInFlight; }
    bool hasRemappedLayers() const noexcept { return remappedBase.isValid(); }

    // The picture for the current size and layers is drawn.
    bool isPictureReady() const noexcept;

private:
    struct Result;
    struct Composite;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void deliver (const Result& result);
    void deliverComposite (const Composite& composite);
    void requestComposite();
    bool hasBaseArtwork() const noexcept { return embedded || sourceLayers.base.isValid(); }
    // On a worker: the artwork a job was handed, else the embedded one, decoded there.
    static Artwork artworkOf (bool embedded, const Artwork& known);

    const bool embedded;
    Artwork sourceLayers;    // the artwork given, or the embedded one once a worker has decoded it
    Artwork adjusted;        // brightness and opacity adjusted, made by the worker
    juce::Image remappedBase, remappedMiddle;
    juce::Image compositeImage;
    juce::Rectangle<int> compositeBounds;
    int layersVersion = 0, compositeVersion = -1;
    bool remapRequested = false, remapDirty = false, remapInFlight = false, compositeInFlight = false;

    std::shared_ptr<std::atomic<bool>> cancelJobs = std::make_shared<std::atomic<bool>> (false);
    juce::SharedResourcePointer<BackgroundWorkers> workers;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CrossfeedImageBackground)
};
