#pragma once
#include <string>

namespace app {

// The window program's file: `zanpo-window` beside the running executable.
std::string windowProgramPath();

// Replaces this process with the window program, given this process's arguments (`argv`, as
// main got it). Returns only when that failed, with `why` saying what went wrong.
void runWindowProgram(char** argv, std::string& why);

}  // namespace app
