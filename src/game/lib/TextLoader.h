#pragma once
#include <string>

// Loads one shipped data file ("textfile/<name>") from the install folder. The text is kept
// with every line end turned into CR and trimmed at both ends, ready for the tab splitter.
class TextLoader {
 public:
  explicit TextLoader(std::string fileName);

  const std::string& getFileName() const { return fileName_; }
  // The loaded text; "" until the load has completed (and for a file that failed).
  const std::string& getText() const { return text_; }
  bool isLoaded() const { return loaded_; }
  // True when the file was missing or could not be read.
  bool hasFailed() const { return failed_; }

  // Line ends to CR (CR LF first, then the remaining LFs), then spaces, CR and LF trimmed.
  static std::string normalise(const std::string& raw);

 private:
  std::string fileName_;
  std::string text_;
  bool loaded_ = false;
  bool failed_ = false;
};
