#include "platform/WebViewLibraries.h"

#include "platform/WebPageProcess.h"

#include <atomic>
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

std::atomic<int>& availabilityForTests()
{
    static std::atomic<int> answer { -1 };
    return answer;
}

bool pinLibraries()
{
    static const bool allLoaded = []
    {
        // RTLD_NODELETE marks the objects (and so, through them, everything they load) as never unloaded;
        // the handles are deliberately never closed.
        auto loaded = true;
        for (const auto* name : libraryNames)
            loaded = dlopen (name, RTLD_LAZY | RTLD_NODELETE) != nullptr && loaded;
        return loaded;
    }();
    return allLoaded;
}
} // namespace

void keepLoaded()
{
    pinLibraries();
}

bool areAvailable()
{
    if (const auto answer = availabilityForTests().load(); answer >= 0)
        return answer == 1;
    return pinLibraries();
}

void setAvailableForTests (std::optional<bool> available)
{
    availabilityForTests() = available.has_value() ? (*available ? 1 : 0) : -1;
}
} // namespace WebViewLibraries
