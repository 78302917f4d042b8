#pragma once
// Frames of a test on the manual clock: all that were asked for, or a test failure saying why.
#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace testframes {

// Runs `n` frames. A game that suspends and is not resumed by what falls due meanwhile (a
// share sheet closes at once and the frames go on; an iOS video keeps it away) runs fewer: the
// test then fails, naming that, instead of going on as if they had all run. Returns the frames
// that ran. The failure names the test's line that asked for them (the compilers' builtins:
// clang 14 has no std::source_location over this standard library).
inline int run(rt::Runtime& runtime, int n, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  const int ran = runtime.advanceFrames(n);
  if (ran != n)
    ADD_FAILURE_AT(file, line) << "only " << ran << " of " << n
                  << " frames ran: the game is suspended (its frame rate is 0) and nothing due resumes it";
  return ran;
}

}  // namespace testframes
