#include "platform/WebViewLibraries.h"

#include <dlfcn.h>

namespace WebViewLibraries
{
namespace
{
// The names must be the framework's own, so that both open the same files.
const char* const libraryNames[] = { "libwebkit2gtk-4.0.so", "libgtk-3.so" };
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
