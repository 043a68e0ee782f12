#pragma once

namespace brisolan::test
{
// Set in the environment of a test process, it keeps the web view page processes that this process starts
// (the test executable run afresh, see TestMain) alive after the framework has asked them to quit.
inline constexpr const char* pageProcessLingersVariable = "BRISOLAN_TEST_PAGE_PROCESS_LINGERS";
} // namespace brisolan::test
