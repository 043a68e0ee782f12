#pragma once

#include "ui/backgrounds/BokehBlurBackground.h"

// Background style "Bokeh B": the bokeh picture in the fixed grey colour set.
class BokehBlurBackgroundTesk : public BokehBlurBackground
{
public:
    explicit BokehBlurBackgroundTesk (bool still);
};
