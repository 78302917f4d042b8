#pragma once

class Main;

// Start-up companion of the sound registry: remembers the root object and applies the
// stored sound-off setting before the first scene plays anything.
class SoundDG {
 public:
  SoundDG() = delete;
  static void regist(Main* main);
  // The stored sound-off setting: 1 when sound is off. Read from the save store when there
  // is one, else from the root object's own flag.
  static int storedSoundFlg(Main* main);
  static Main* main() { return main_; }

 private:
  inline static Main* main_ = nullptr;
};
