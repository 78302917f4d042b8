#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/bitmap_data.h"
#include "runtime/clip.h"
#include "runtime/timeline.h"

namespace rt {

// The asset library: clip symbols, bitmaps and sounds, read from JSON files (format in
// docs/assets.md). Symbols can be bound to C++ classes by name.
class Library {
 public:
  struct BitmapDef {
    std::string name;
    int width = 0, height = 0;
    std::uint32_t fill = 0xc0c0c0ff;
    std::uint32_t border = 0x00000000;
    std::string caption;
    std::uint32_t captionColor = 0x000000ff;
    double captionSize = 20;
    std::string file;  // PNG, relative to the library's folder; empty = placeholder
    std::string source;
  };
  struct SoundDef {
    std::string name;
    std::string file;     // sound file, relative to the library's folder; empty = placeholder
    double toneHz = 440;  // placeholder tone
    double lengthMs = 300;
    bool music = false;
    std::string source;
  };
  using ClipFactory = std::function<ClipPtr()>;
  using PngLoader = std::function<BitmapDataPtr(const std::string& path)>;

  Library();
  ~Library();

  // Reads every *.json under `dir` (sorted by path). Returns the errors, each naming the
  // file and the symbol. A library with errors still holds what loaded cleanly.
  std::vector<std::string> loadDirectory(const std::string& dir);
  // The same, but the files whose name starts with `deferPrefix` (a stage's own art) are
  // read only when first needed: looking up the symbol named like the file (stage_hanabi.json:
  // STAGE_HANABI) reads that file; any other name not found reads every file still unread.
  // Returns the errors of the files read now; those of files read later are logged, each
  // naming its file and symbol.
  std::vector<std::string> loadDirectoryDeferring(const std::string& dir, const std::string& deferPrefix);
  // Reads every file still unread; returns their errors.
  std::vector<std::string> loadDeferred();
  std::size_t deferredFiles() const { return deferred_.size(); }
  std::vector<std::string> loadJson(const nlohmann::json& doc, const std::string& fileName);
  // A file's text: its JSON (nested at most rt::kMaxJsonDepth levels) loaded as loadJson does.
  std::vector<std::string> loadText(const std::string& text, const std::string& fileName);
  // Cross-reference check over everything loaded: children's symbols and bitmaps, action
  // paths and jump labels, drawing bitmaps, label and frame ranges.
  std::vector<std::string> validate() const;

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps; }
  const std::string& baseDir() const { return baseDir_; }

  bool hasSymbol(const std::string& name) const { return bool(timeline(name)); }
  TimelinePtr timeline(const std::string& name) const;
  std::vector<std::string> symbolNames() const;
  void addSymbol(Timeline timeline);  // for tests and generated symbols

  // Binds a symbol to a class: every instance of the symbol (also as a placed child) is made
  // by `factory`, whose Clip base constructor picks up the symbol.
  void registerClass(const std::string& symbol, ClipFactory factory);
  template <class T>
  void registerClass(const std::string& symbol) {
    registerClass(symbol, [] { return std::make_shared<T>(); });
  }
  // A new instance of the symbol; nullptr (logged) when there is no such symbol.
  ClipPtr create(const std::string& symbol) const;
  template <class T>
  std::shared_ptr<T> createAs(const std::string& symbol) const {
    return std::dynamic_pointer_cast<T>(create(symbol));
  }
  // Builds the object a placement describes (clip, bitmap or text field).
  DisplayObjectPtr instantiate(const Placement& p) const;

  bool hasBitmap(const std::string& name) const { return bitmapDef(name) != nullptr; }
  const BitmapDef* bitmapDef(const std::string& name) const;
  // Pixels of a library bitmap, made once and shared; nullptr when there is none.
  BitmapDataPtr bitmapData(const std::string& name) const;
  std::vector<std::string> bitmapNames() const;
  void addBitmap(BitmapDef def);
  void setPngLoader(PngLoader loader) { pngLoader_ = std::move(loader); }

  bool hasSound(const std::string& name) const { return soundDef(name) != nullptr; }
  const SoundDef* soundDef(const std::string& name) const;
  std::vector<std::string> soundNames() const;
  void addSound(SoundDef def);

  // The construction context a Clip constructor picks up (see clip.cpp).
  struct PendingSymbol {
    TimelinePtr timeline;
    const Library* library = nullptr;
  };
  static PendingSymbol takePending();

 private:
  // True when `target` is placed somewhere inside `from` (the symbols on the way in `path`).
  bool placedInside(const std::string& target, const std::string& from, std::set<std::string>& seen,
                    std::vector<std::string>& path) const;
  struct Deferred {
    std::string path, rel;
  };
  void readFile(const std::string& path, const std::string& rel, std::vector<std::string>& errors);
  // A name was not found: reads the deferred file it names, else all of them. True when
  // anything was read (the caller looks again).
  bool readDeferredFor(const std::string& name) const;

  std::string baseDir_;
  std::vector<Deferred> deferred_;
  double frameRate_ = 24;
  std::map<std::string, TimelinePtr> symbols_;
  std::map<std::string, BitmapDef> bitmaps_;
  std::map<std::string, SoundDef> sounds_;
  std::map<std::string, ClipFactory> classes_;
  mutable std::map<std::string, BitmapDataPtr> bitmapCache_;
  PngLoader pngLoader_;
};

// Parses "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
bool parseColor(const std::string& text, std::uint32_t& rgba);

}  // namespace rt
