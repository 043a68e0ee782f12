#include "processor/chain/AllocationCounter.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <thread>

// The editor open and shown while a host automates parameters on its audio thread, between blocks and
// inside its process call (where hosts apply automation before the block). The editor's listeners must hand
// every change to the message thread without allocating or taking a lock on the audio thread: the only lock
// calls there are the framework's own, made while it tells a parameter's listeners of a change.

namespace
{
constexpr double automationRate = 48000.0;
constexpr int automationBlock = 512;

struct Cost
{
    size_t allocations = 0, locks = 0;
};

// Runs the work on a thread of its own (as a host's audio thread is) and returns what it cost there.
template <typename Work>
Cost costOnAnotherThread (Work&& work)
{
    Cost cost;
    std::thread thread ([&]
    {
        allocationcounter::Scope scope;
        work();
        cost.locks = scope.locks();
        cost.allocations = scope.take();
    });
    thread.join();
    return cost;
}

// Every parameter the editor or its panels listen to, among the rest of the tree.
const juce::StringArray& listenedParameters()
{
    static const juce::StringArray ids { "current_language", "demoPlayerEnabled", "tooltip_enabled", "loudnessMeterEnabled",
                                         "graph_inspector_active", "nav1_button", "nav2_button", "nav3_button", "nav4_button",
                                         "nav5_button", "inputLevelingEnabled", "limiter_bypass", "reserveStereoMode",
                                         "reserveTestButton", "bypass", "threshold", "drive", "factory_drive_mode" };
    return ids;
}

class EditorOpenAudioThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs the test display";

        // A sanitizer's runtime owns the lock calls, so none is counted there: the tests still run, for its
        // own checks of the two threads, with the allocations alone counted.

        brisolan::test::prepareX11ForWindows();
        processor = editor_test::makeProcessor();
        processor->setPlayConfigDetails (2, 2, automationRate, automationBlock);
        processor->prepareToPlay (automationRate, automationBlock);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            window->clearContentComponent();
            window.reset();
        }

        if (editor != nullptr)
        {
            processor->editorBeingDeleted (editor);
            delete editor;
        }

        editor_test::pumpMessages();

        if (processor != nullptr)
            processor->releaseResources();

        processor.reset();
        editor_test::pumpMessages();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor->getParameterTree().getParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    // What the framework itself costs on the setting thread to tell one parameter's listeners of a new
    // value, measured before any editor exists on parameters no interface code listens to.
    size_t frameworkLocksPerChange()
    {
        size_t fewest = std::numeric_limits<size_t>::max();

        for (const auto* id : { "threshold", "input", "output", "ch_link" })
        {
            auto& p = parameter (id);
            const auto target = p.getValue() < 0.5f ? 0.75f : 0.25f;
            const auto cost = costOnAnotherThread ([&] { p.setValueNotifyingHost (target); });
            EXPECT_EQ (cost.allocations, 0u) << id;
            fewest = std::min (fewest, cost.locks);
        }

        return fewest;
    }

    // The editor as a host shows it, with the pages that listen to parameters built.
    void openEditor()
    {
        editor = processor->createEditorIfNeeded();
        auto* master = dynamic_cast<MasterEditor*> (editor);
        ASSERT_NE (master, nullptr);
        window = std::make_unique<juce::DocumentWindow> ("Brisolan Limiter", juce::Colours::black, 0);
        window->setContentNonOwned (editor, true);
        window->setVisible (true);
        editor_test::pumpMessages();

        mainEditor = master->getMainEditor();
        ASSERT_NE (mainEditor, nullptr);
        mainEditor->setGraphPanelVisible (true);
        mainEditor->setReservePanelVisible (true);
        editor_test::pumpFor (100);
        mainEditor->openLimiterRoute();
        mainEditor->openSettingsGeneralDrawer();
        editor_test::pumpFor (100);

        ASSERT_TRUE (editor->isShowing());
        ASSERT_NE (mainEditor->findWorkspaceChild ("graphPanel"), nullptr);
        ASSERT_NE (mainEditor->getBottomBar(), nullptr);
        ASSERT_NE (mainEditor->getNavigationPanel(), nullptr);
        ASSERT_NE (mainEditor->getBackgroundContainer(), nullptr);
        ASSERT_NE (mainEditor->getReservePanel(), nullptr);
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    juce::AudioProcessorEditor* editor = nullptr;
    IXENLimiterAudioProcessorEditorV2* mainEditor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

// Every parameter of the tree, each listener's own among them, set to new values on the audio thread while
// blocks run and the message thread keeps the editor going. A change costs no allocation and no lock beyond
// the framework's own; the blocks cost nothing at all.
TEST_F (EditorOpenAudioThread, HostAutomationOfEveryParameterNeitherAllocatesNorLocks)
{
    const auto frameworkLocks = frameworkLocksPerChange();
    ASSERT_LT (frameworkLocks, 8u);
    openEditor();

    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* p : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parameters.push_back (ranged);

    for (const auto& id : listenedParameters())
        ASSERT_NE (processor->getParameterTree().getParameter (id), nullptr) << id;

    std::map<juce::String, Cost> excess;   // by parameter: what a change cost beyond the framework's own
    Cost blocks;
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, automationBlock);
        juce::MidiBuffer midi;
        std::mt19937 random (7);
        std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

        const auto change = [&] (juce::RangedAudioParameter& p)
        {
            const auto value = anyValue (random);
            allocationcounter::Scope scope;
            p.setValueNotifyingHost (value);
            const auto locks = scope.locks();
            const auto allocations = scope.take();

            if (allocations > 0 || locks > frameworkLocks)
            {
                auto& cost = excess[p.paramID];
                cost.allocations += allocations;
                cost.locks += locks > frameworkLocks ? locks - frameworkLocks : 0;
            }
        };

        const auto process = [&]
        {
            for (int i = 0; i < automationBlock; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.3f * std::sin ((float) i * 0.05f));

            allocationcounter::Scope scope;
            processor->processBlock (buffer, midi);
            blocks.locks += scope.locks();
            blocks.allocations += scope.take();
        };

        // The host's own lock around its process call stays outside the count.
        const auto hostProcessCall = [&] (auto&& inside)
        {
            const juce::ScopedLock hostLock (processor->getCallbackLock());
            inside();
        };

        // Three passes over the whole tree: a few changes before each block (inside the host's process
        // call) and a few between blocks, with the message thread running meanwhile.
        for (int pass = 0; pass < 3; ++pass)
        {
            std::vector<juce::RangedAudioParameter*> order (parameters);
            std::shuffle (order.begin(), order.end(), random);

            for (size_t i = 0; i < order.size(); i += 4)
            {
                hostProcessCall ([&]
                {
                    for (size_t k = i; k < std::min (order.size(), i + 2); ++k)
                        change (*order[k]);

                    process();
                });

                for (size_t k = i + 2; k < std::min (order.size(), i + 4); ++k)
                    change (*order[k]);

                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }

            for (const auto& id : listenedParameters())
                change (parameter (id));
        }

        done = true;
    });

    brisolan::test::pumpUntil ([&] { return done.load(); }, 120000);
    audio.join();
    editor_test::pumpFor (200);

    EXPECT_EQ (blocks.allocations, 0u);
    EXPECT_EQ (blocks.locks, 0u);

    for (const auto& [id, cost] : excess)
        ADD_FAILURE() << id.toStdString() << ": " << cost.allocations << " allocations, " << cost.locks << " locks beyond the framework's own";
}

// The processor's own listener, with no editor: a force reset set on the audio thread leaves the return to
// off for the message thread without asking the framework which thread it is on.
TEST_F (EditorOpenAudioThread, ForceResetOnTheAudioThreadTakesNoLockWithoutAnEditor)
{
    const auto frameworkLocks = frameworkLocksPerChange();
    auto& forceReset = parameter ("force_reset");

    const auto cost = costOnAnotherThread ([&] { forceReset.setValueNotifyingHost (1.0f); });
    EXPECT_EQ (cost.allocations, 0u);
    EXPECT_LE (cost.locks, frameworkLocks);

    // The message thread still returns it to off.
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return forceReset.getValue() < 0.5f; })) << "force reset never returned to off";
}
