#include "processor/visualisation/IXENVisualizationEngine.h"

namespace IXENVisualization
{
IXENVisualizationEngine::IXENVisualizationEngine()
    : snapshots (std::make_unique<std::array<MeterSnapshot, 2>>())
{
}

IXENVisualizationEngine::~IXENVisualizationEngine()
{
    running = false;
}

void IXENVisualizationEngine::start (SharedVisualization::SharedMeterBuffer& meterRing, double)
{
    meterBuffer = &meterRing;
}
} // namespace IXENVisualization
