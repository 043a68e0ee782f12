#pragma once

// The cards of the navigation column, each bound to a navigation parameter.
enum class NavigationCard : int
{
    graphs = 0,
    limiter,
    drive,
    adaptiveDrive,
    test,
    help,
    meters,
    split
};

// The work areas the navigation column opens and closes, as the editor that holds them shows them.
class WorkAreaHost
{
public:
    virtual ~WorkAreaHost() = default;

    // A card was switched, by a click or by its parameter, on the message thread: the host changes its work
    // areas and sets the cards to match them.
    virtual void navigationCardSwitched (NavigationCard card, bool on) = 0;

    // The column changed its width: the areas beside it are laid out again.
    virtual void navigationWidthChanged() = 0;
};
