#pragma once

// The checkout, the build folder and the built programs the tests run. Their absolute paths are compiled
// into one small source of their own, so that no other test file carries one and the compiler cache can
// serve them to a checkout at another path.
namespace brisolan::test
{
const char* sourceDirectory();
const char* buildDirectory();

const char* renderToolPath();
const char* paramListToolPath();
const char* mediaBridgePath();
const char* standaloneAppPath();
// The folder of the VST3 bundle's binary, and the LV2 bundle's folder.
const char* vst3BinaryDirectory();
const char* lv2BundleDirectory();
// The small VST3 host of tools/vst3host.
const char* vst3HostToolPath();
} // namespace brisolan::test
