#include "support/TestFolders.h"

namespace brisolan::test
{
const char* sourceDirectory() { return BRISOLAN_SOURCE_DIR; }
const char* buildDirectory() { return BRISOLAN_BINARY_DIR; }

const char* renderToolPath() { return BRISOLAN_RENDER_PATH; }
const char* paramListToolPath() { return BRISOLAN_PARAMLIST_PATH; }
const char* mediaBridgePath() { return BRISOLAN_MEDIA_BRIDGE_PATH; }
const char* standaloneAppPath() { return BRISOLAN_STANDALONE_PATH; }
const char* vst3BinaryDirectory() { return BRISOLAN_VST3_BINARY_DIR; }
const char* lv2BundleDirectory() { return BRISOLAN_LV2_DIR; }
const char* vst3HostToolPath() { return BRISOLAN_VST3HOST_PATH; }
} // namespace brisolan::test
