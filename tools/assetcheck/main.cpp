// Checks the asset library: every file loads, every reference inside it resolves, and every
// symbol, path, label, frame, bitmap and sound the game's code keys on exists.
#include <iostream>

#include "runtime/asset_needs.h"
#include "runtime/library.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: assetcheck LIBRARY_DIR\n";
    return 2;
  }
  rt::Library lib;
  auto errors = lib.loadDirectory(argv[1]);
  for (auto& e : lib.validate()) errors.push_back(e);
  for (auto& e : rt::AssetNeeds::check(lib)) errors.push_back(e);
  for (auto& e : errors) std::cerr << e << "\n";
  std::cout << "assetcheck: " << lib.symbolNames().size() << " symbols, " << lib.bitmapNames().size() << " bitmaps, "
            << lib.soundNames().size() << " sounds, " << rt::AssetNeeds::all().size() << " needs checked, "
            << errors.size() << " problems\n";
  return errors.empty() ? 0 : 1;
}
