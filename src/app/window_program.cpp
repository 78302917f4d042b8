#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

std::string windowProgramPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return (self.parent_path() / "zanpo-window").string();
}

void runWindowProgram(char** argv, std::string& why) {
  std::string path = windowProgramPath();
  if (path.empty()) {
    why = "cannot tell where this program lies, so the window program cannot be found";
    return;
  }
  // argv[0] stays what the player typed, so messages and --help name the game as before.
  execv(path.c_str(), argv);
  why = "cannot start the window program " + path + ": " + std::strerror(errno);
}

}  // namespace app
