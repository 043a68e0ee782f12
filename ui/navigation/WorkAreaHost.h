#pragma once

// The work areas the navigation column opens and closes, as the editor that holds them shows them.
class WorkAreaHost
{
public:
    virtual ~WorkAreaHost() = default;

    virtual bool isGraphPanelVisible() const noexcept = 0;
    virtual bool isRightColumnOpen() const noexcept = 0;
    virtual bool isLimiterPanelVisible() const noexcept = 0;
    virtual bool isDrivePanelVisible() const noexcept = 0;
    virtual bool isAdaptGainInPanelVisible() const noexcept = 0;
    virtual bool isReservePanelVisible() const noexcept = 0;
    virtual bool isHelpPanelVisible() const noexcept = 0;
    virtual bool isMeterContainerVisible() const noexcept = 0;

    virtual void setGraphPanelVisible (bool shouldBeVisible) = 0;
    virtual void setRightColumnOpen (bool shouldBeOpen) = 0;
    virtual void setDrivePanelVisible (bool shouldBeVisible) = 0;
    virtual void setAdaptGainInPanelVisible (bool shouldBeVisible) = 0;
    virtual void setReservePanelVisible (bool shouldBeVisible) = 0;
    virtual void setHelpPanelVisible (bool shouldBeVisible) = 0;
    virtual void setMeterContainerVisible (bool shouldBeVisible) = 0;

    virtual void openLimiterRoute() = 0;
    virtual void closeLimiterRoute() = 0;
    virtual void openWaveformAdaptInput() = 0;

    // The column changed its width: the areas beside it are laid out again.
    virtual void navigationWidthChanged() = 0;
};
