#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace brisolan::test
{
// Records the repaints a component asks for, without a window: a cached image installed on the component
// sees every repaint() of the component itself and of its children, in the component's coordinates, and
// stops them there. The component is made visible (a hidden component drops repaints before they arrive).
// While installed, painting the component through the framework draws nothing; call its paint() directly.
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch)
        : component (&componentToWatch), areas (std::make_shared<std::vector<juce::Rectangle<int>>>())
    {
        component->setVisible (true);
        component->setCachedComponentImage (new Hook (*component, areas));  // the component owns it
        areas->clear();
    }

    ~RepaintRecorder()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    int count() const noexcept { return (int) areas->size(); }
    void clear() { areas->clear(); }
    const std::vector<juce::Rectangle<int>>& getAreas() const noexcept { return *areas; }

    // The smallest rectangle holding every recorded area; empty when nothing was recorded.
    juce::Rectangle<int> bounds() const
    {
        juce::Rectangle<int> all;

        for (const auto& area : *areas)
            all = all.isEmpty() ? area : all.getUnion (area);

        return all;
    }

    // The sum of the recorded areas in pixels (overlaps counted twice).
    long long pixels() const
    {
        long long total = 0;

        for (const auto& area : *areas)
            total += (long long) area.getWidth() * area.getHeight();

        return total;
    }

private:
    using Areas = std::shared_ptr<std::vector<juce::Rectangle<int>>>;

    struct Hook : juce::CachedComponentImage
    {
        Hook (juce::Component& owner, Areas sink) : component (owner), areas (std::move (sink)) {}

        void paint (juce::Graphics&) override {}
        void releaseResources() override {}

        bool invalidateAll() override
        {
            areas->push_back (component.getLocalBounds());
            return false;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas->push_back (area);
            return false;
        }

        juce::Component& component;
        Areas areas;
    };

    juce::Component::SafePointer<juce::Component> component;
    Areas areas;
};
} // namespace brisolan::test
