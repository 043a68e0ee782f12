#pragma once

// How a chain's families find their peaks. The live chain takes the sliding maximum of the look-ahead ring
// once its detectors are warm (max filters only while warming up or when asked to); a shadow chain always
// takes its peak detectors and keeps every ring position inside its ring whatever buffer defense says.
enum class DetectionMode
{
    live,
    shadow
};
