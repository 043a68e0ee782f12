// brisolan_bench: the visualisation engine's metering work per second of audio. One metering thread's
// batches (peaks, 300 ms RMS and mean-gain windows, smoothing, publication) over one second of frames at
// 48 and 96 kHz; the engine runs two such threads. Filling the ring is not timed.

#include "processor/visualisation/IXENVisualizationEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
void meteringOneSecond (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    const auto framesPerSecond = (int) rate;
    auto ring = std::make_unique<SharedVisualization::SharedMeterBuffer>();
    IXENVisualization::SnapshotBlock snapshots;
    IXENVisualization::MeteringProcessingThread meter (6, snapshots);
    meter.setMeterBuffer (ring.get());
    meter.setSampleRate (rate);
    int64_t n = 0;

    for (auto _ : state)
    {
        for (int done = 0; done < framesPerSecond;)
        {
            const auto chunk = std::min (framesPerSecond - done, 32768);
            state.PauseTiming();
            for (int i = 0; i < chunk; ++i, ++n)
            {
                const auto x = 0.5f * (float) std::sin (0.05 * (double) n);
                ring->push ({ x, -x, 0.8f * x, -0.8f * x, 0.7f, 0.9f });
            }
            state.ResumeTiming();
            while (meter.processBatch())
            {
            }
            done += chunk;
        }
        benchmark::DoNotOptimize (snapshots[0].outputRmsL.load());
    }
    state.SetLabel ("one thread, one second of audio");
}
} // namespace

BENCHMARK (meteringOneSecond)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
