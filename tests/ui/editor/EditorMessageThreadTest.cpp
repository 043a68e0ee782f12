// The editor's requests on the message thread: one made on another thread is posted and made once there,
// and the message thread is the framework's current one, also after a plug-in's wrapper has handed it to the
// host's thread, so a change made there never posts itself again and the queue empties.

#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/navigation/HelpPanel.h"
#include "ui/navigation/NavigationCardButton.h"
#include "ui/navigation/NavigationPanel.h"
#include "support/ManualPacerClock.h"
#include "support/MovedMessageThread.h"
#include "support/ThreadCpuTime.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
using editor_test::isOn;
using editor_test::setPlain;

class EditorMessageThreadTest : public ::testing::Test
{
protected:
    EditorMessageThreadTest()
    {
        editor = std::make_unique<Editor> (*processor, state);
        editor->setBounds (0, 0, 1400, 900);
        editor_test::pumpMessages();
    }

    ~EditorMessageThreadTest() override
    {
        editor.reset();
        editor_test::pumpMessages();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<Editor> editor;
};

struct Request
{
    const char* name;
    std::function<void (Editor&)> call;
    std::function<bool (Editor&)> made;
};

// In order: the meters change their layout only while shown, and the graph page hides them.
const Request requests[] = {
    { "meter column", [] (Editor& e) { e.toggleDriveRowLayout(); }, [] (Editor& e) { return ! e.isDriveRowLayout(); } },
    { "graph page", [] (Editor& e) { e.setGraphPanelVisible (true); }, [] (Editor& e) { return e.getActiveMainRoute() == Editor::graphs; } },
    { "right column", [] (Editor& e) { e.setRightColumnOpen (true); }, [] (Editor& e) { return e.isRightColumnOpen(); } },
    { "inspector", [] (Editor& e) { e.setGraphInspectorPanelVisible (true); }, [] (Editor& e) { return e.findWorkspaceChild ("graphInspectorPanel")->isVisible(); } },
    { "help", [] (Editor& e) { e.setHelpPanelVisible (true); }, [] (Editor& e) { return e.isHelpPanelVisible(); } },
    { "test panel", [] (Editor& e) { e.setReservePanelVisible (true); }, [] (Editor& e) { return e.isReservePanelVisible(); } },
    { "drive panel", [] (Editor& e) { e.setDrivePanelVisible (true); }, [] (Editor& e) { return e.isDrivePanelVisible(); } },
    { "diagnostics drawer", [] (Editor& e) { e.openOptimizationDataDrawer(); },
      [] (Editor& e)
      {
          auto* host = e.getDrawerHost (Editor::Drawer::diagnostics);
          return host != nullptr && host->isShown();
      } },
};
} // namespace

TEST_F (EditorMessageThreadTest, RequestsFromAnotherThreadArePostedAndMadeOnceOnTheMessageThread)
{
    std::thread worker ([this]
    {
        for (const auto& r : requests)
            r.call (*editor);
    });
    worker.join();

    for (const auto& r : requests)
        EXPECT_FALSE (r.made (*editor)) << r.name << " made on the worker";

    const brisolan::test::Watchdog watchdog ("the message queue's drain", std::chrono::seconds (60));
    juce::dispatchNextMessageOnSystemQueue (true);

    for (const auto& r : requests)
        EXPECT_TRUE (r.made (*editor)) << r.name;

    EXPECT_TRUE (isOn (state, "nav1_button"));
    EXPECT_TRUE (isOn (state, "nav4_button"));
    EXPECT_FALSE (isOn (state, "nav2_button"));
}

// The editor was built on the thread that then hands the message thread to another, as a plug-in's wrapper
// hands it to the host's thread when the host's run loop first calls in.
TEST_F (EditorMessageThreadTest, RequestsFollowTheMessageThreadAfterItMoved)
{
    const brisolan::test::Watchdog watchdog ("the moved message thread's drain", std::chrono::seconds (120));
    brisolan::test::MovedMessageThread host;

    // On the new message thread a request is made at once, and once.
    auto routeAfterTheCall = -1;
    host.run ([&]
    {
        editor->setGraphPanelVisible (true);
        routeAfterTheCall = editor->getActiveMainRoute();
    });
    EXPECT_EQ (routeAfterTheCall, Editor::graphs);

    // A card's click, delivered by the host's loop.
    host.run ([&] { editor->getNavigationPanel()->getCard (NavigationPanel::Card::help)->triggerClick(); });
    EXPECT_TRUE (editor->isHelpPanelVisible());
    EXPECT_TRUE (isOn (state, "nav7_button"));

    // The thread that built the editor is no longer the message thread: its request waits for the new one.
    editor->setRightColumnOpen (true);
    EXPECT_FALSE (editor->isRightColumnOpen());
    host.run ([] {});
    EXPECT_TRUE (editor->isRightColumnOpen());

    // The host automates a navigation parameter on its audio thread.
    std::thread ([this] { setPlain (state, "nav2_button", 1.0f); }).join();
    auto arrived = false;
    host.run ([&] { arrived = brisolan::test::pumpUntil ([&] { return editor->getActiveMainRoute() == Editor::limiter; }); });
    EXPECT_TRUE (arrived);
    EXPECT_FALSE (isOn (state, "nav1_button"));
}

// A host automating every navigation parameter on its audio thread, with the editor open on the moved
// message thread: each step of the host's loop comes back soon, though the editor's answer to one parameter
// sets others that the automation sets back.
TEST_F (EditorMessageThreadTest, AHostAutomatingTheNavigationParametersNeverKeepsTheLoop)
{
    const brisolan::test::Watchdog watchdog ("a step of the host's loop under automation", std::chrono::seconds (120));
    brisolan::test::MovedMessageThread host;
    std::atomic<bool> automating { true };
    std::atomic<int> writes { 0 };

    std::thread automation ([&]
    {
        juce::Random random (55);

        while (automating.load())
        {
            for (const auto* id : { "nav1_button", "nav2_button", "nav3_button", "nav5_button", "nav6_button", "nav7_button",
                                    "nav8_button", "right_column_open" })
                state.getParameter (id)->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);

            ++writes;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // What one step costs the host's loop: the CPU time it takes on the loop's thread, whatever else the
    // machine runs. An editor whose answer to one parameter starts a round of changes that never settles
    // keeps one step for good. The sanitizer trees run the same work several times slower.
    auto mostStepCpuMs = 0.0, longestStepMs = 0.0;
    host.run ([&]
    {
        // The automation runs 2 s on the wall clock, for at least 100 writes: how many steps that takes is
        // the machine's; only what each step costs is judged.
        const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end || writes.load() < 100)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const auto cpuBefore = brisolan::test::threadCpuMs();

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

            mostStepCpuMs = std::max (mostStepCpuMs, brisolan::test::threadCpuMs() - cpuBefore);
            longestStepMs = std::max (longestStepMs, juce::Time::getMillisecondCounterHiRes() - start);
        }
    });

    automating.store (false);
    automation.join();
    host.run ([] {});

   #if defined(__SANITIZE_THREAD__)
    constexpr double sanitizerFactor = 20.0;
   #elif defined(__SANITIZE_ADDRESS__)
    constexpr double sanitizerFactor = 4.0;
   #else
    constexpr double sanitizerFactor = 1.0;
   #endif
    std::cout << "the host's loop under automation: most CPU of a step " << mostStepCpuMs << " ms, longest step " << longestStepMs << " ms\n";
    EXPECT_LT (mostStepCpuMs, 100.0 * sanitizerFactor);
}

// A host's burst of changes to a navigation parameter on the message thread while the thread owes idle time:
// the model follows each change at once, and the panels and the layout follow once, as the latest state
// says, when the pacer allows.
TEST_F (EditorMessageThreadTest, AHostsBurstOfNavigationChangesIsLaidOutOncePerPace)
{
    struct VisibilityCounter final : juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component&) override { ++changes; }
        int changes = 0;
    } counter;
    auto& help = *editor->getHelpPanel();
    ASSERT_FALSE (help.isVisible());
    help.addComponentListener (&counter);

    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (200.0);
    for (const auto value : { 1.0f, 0.0f, 1.0f })
        setPlain (state, "nav7_button", value);
    EXPECT_TRUE (editor->isHelpPanelVisible());
    EXPECT_EQ (counter.changes, 0) << "the panels were laid out while idle time was owed";

    clock.advance (200.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return help.isVisible(); }));
    EXPECT_EQ (counter.changes, 1);
    EXPECT_FALSE (help.getBounds().isEmpty());
    help.removeComponentListener (&counter);
}
