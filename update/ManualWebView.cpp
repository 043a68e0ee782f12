#include "update/ManualWebView.h"

namespace
{
const juce::String blankPage { "about:blank" };
}

void ManualWebView::beginRetiring()
{
    if (retiring)
        return;
    retiring = true;
    setVisible (false);
    goToURL (blankPage);
}

bool ManualWebView::pageAboutToLoad (const juce::String&)
{
    noteReport();
    return true;
}

void ManualWebView::pageFinishedLoading (const juce::String& url)
{
    noteReport();
    if (retiring && url == blankPage)
        blankPageLoaded = true;
}

bool ManualWebView::pageLoadHadNetworkError (const juce::String&)
{
    noteReport();
    // The blank page cancels the load under way; that is no error to show.
    return ! retiring;
}

void ManualWebView::newWindowAttemptingToLoad (const juce::String&)
{
    noteReport();
}
