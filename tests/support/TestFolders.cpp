#include "support/TestFolders.h"

namespace brisolan::test
{
const char* sourceDirectory() { return BRISOLAN_SOURCE_DIR; }
const char* buildDirectory() { return BRISOLAN_BINARY_DIR; }
} // namespace brisolan::test
