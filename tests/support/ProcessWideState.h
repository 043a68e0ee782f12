#pragma once

namespace brisolan::test
{
// The objects of the shared code that live as long as the process, put back as the first test of the
// process finds them (as a new process has them, with what the suite's global environments set up), so
// that no test sees what another left behind: the harness runs these around every test.
namespace ProcessWideState
{
// Once, after the global environments are set up: what the tests are to find.
void takeStartState();

// After the test's fresh home is made: what is rooted in the home is rooted in this one.
void beforeTest();

// After the test and its fixture are gone.
void afterTest();
} // namespace ProcessWideState
} // namespace brisolan::test
