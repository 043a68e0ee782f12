#pragma once

// The checkout and the build folder the tests were built from. They are compiled into one small source
// of their own, so that no other test file carries an absolute path and the compiler cache can serve
// them to a checkout at another path.
namespace brisolan::test
{
const char* sourceDirectory();
const char* buildDirectory();
} // namespace brisolan::test
