#include "platform/WebViewLibraries.h"

#include "platform/WebPageProcess.h"

#include <dlfcn.h>

namespace WebViewLibraries
{
namespace
{
// The names must be the framework's own, so that both open the same files.
const char* const libraryNames[] = { "libwebkit2gtk-4.0.so", "libgtk-3.so" };

// Runs before main in every executable that links the web view's owner (which calls keepLoaded()), and
// so in the page process it starts.
[[maybe_unused]] const bool pageProcessPrepared = []
{
    if (WebPageProcess::isThisOne())
        WebPageProcess::exitOnTermination();
    return true;
}();
} // namespace

void keepLoaded()
{
    static const bool pinned = []
    {
        // RTLD_NODELETE marks the objects (and so, through them, everything they load) as never unloaded;
        // the handles are deliberately never closed.
        for (const auto* name : libraryNames)
            dlopen (name, RTLD_LAZY | RTLD_NODELETE);
        return true;
    }();
    (void) pinned;
}
} // namespace WebViewLibraries
