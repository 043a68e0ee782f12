#pragma once

// The framework shows a web view's page from a process of its own: this executable run afresh with a
// marker argument. When the view goes, the framework asks that process to quit, and if it has not exited
// soon after, sends it SIGTERM and then loops until it has *exited*: a process ended by the signal, or one
// that ignores it, would hold the closing thread in that loop for ever. The page process therefore takes
// SIGTERM as a request to exit at once, whatever it inherited (an ignored or blocked SIGTERM survives the
// new start). Every executable that links the web view does this as it starts, before its own main.
namespace WebPageProcess
{
// True when this process was started as a web view's page process.
bool isThisOne();

// Installs a SIGTERM handler that exits with status 0 and unblocks the signal for the calling thread. The
// process takes a process group of its own, and whichever way it ends it first ends and reaps the web
// engine's processes it started (they are in that group), which would otherwise be left to whoever
// adopts orphans, and stay defunct where that one does not wait for them.
void exitOnTermination();
} // namespace WebPageProcess
