#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/lib/TextLoader.h"

// Keeps one loader per shipped data file, by file name.
class TextManager {
 public:
  TextManager() = default;

  // Starts loading "textfile/" + fileName; a second call for the same name loads it again.
  void addFile(const std::string& fileName);
  // The loaded text, "" while the file is not (or could not be) loaded.
  std::string getLoadText(const std::string& fileName) const;
  // The loader of a file, or nullptr when it was never added.
  const TextLoader* loader(const std::string& fileName) const;

 private:
  std::map<std::string, std::unique_ptr<TextLoader>> loaders_;
};
