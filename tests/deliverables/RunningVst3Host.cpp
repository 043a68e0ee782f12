/*
 * Brings up the host process with the plug-in's editor for a test, and ends it again. A test calls
 * start() first and goes on only if the string it returns is empty.
 */
#include "deliverables/RunningVst3Host.h"

#include "deliverables/DesktopActions.h"
#include "support/TestEnvironment.h"

namespace brisolan::test
{
// Members are built in declaration order, folder and server before host, which takes both.
RunningVst3Host::RunningVst3Host (const juce::String& folderName)
    : folder (emptyScreenshotFolder (folderName)),
      host (server, folder.getChildFile ("host-errors.txt"), makeTemporaryFolder ("opener"))
{
}

juce::String RunningVst3Host::start()
{
    if (! hasDisplay())
        return "no display";
    if (! server.isRunning())
        return "the sign-in server did not start";
    if (! host.child.started())
        return "the host did not start";
    if (! host.firstEditorArea().has_value())
        return host.stop ("the host did not show the editor");
    return {};
}

bool RunningVst3Host::quits()
{
    host.child.send ("quit");
    // A host still running after 60 s fails this as a non-zero exit code does.
    return host.child.waitForExit (60000) == std::optional<int> (0);
}
} // namespace brisolan::test
