#pragma once
#include <string>
#include <vector>

class Main;
class MySqlLite;
class Tables;

// The play data: progress of every stage, hint flags, sticker states, the stage being played
// and the rules that change them. Progress is indexed by save number (slot 0 unused) and is
// written to the save store by the deferred save in _loop(); hint flags and the sticker-hint
// unlock are flushed at once because they are paid for with a reward video.
class Pro {
 public:
  // Highest save number the play data holds; the game has at most this many stages.
  static constexpr int SLOT_MAX = 100;

  Pro() = default;
  explicit Pro(Main*) {}

  // Stage count: 100 until the progress is loaded, then the stage table's count.
  int STAGE_MAX = SLOT_MAX;
  int TEST_MODE = 0;
  // Sticker numbers queued during the current play: ascending, without repeats.
  std::vector<int> RESULT_STICKER_ARR;

  // --- first run and loading
  // Sets up a first run in the store, then loads the stored flags.
  void createPlayData();
  // Called by the first parse of the stage table (once a run): creates the entries of
  // stages new to this save, opens stages 1..5 on the first run, loads the progress and
  // builds the sticker index.
  void addToPlayData();
  // True once addToPlayData has loaded the progress in this run.
  bool isLoaded() const { return loaded_; }

  // --- stages
  int checkStageStat(int n);
  void changeStageStat(int n, int s);
  int getStageSelectNo() const { return stageSelectNo_; }
  void setStageSelectNo(int n);
  void setNextStageSelectNo();
  void setEndFlg(const std::string& tag);
  bool checkInterConditions(int limit = 3);
  int getInterClearFlg() const { return interClearFlg_; }
  void resetInterClearFlg() { interClearFlg_ = 0; }

  // --- stickers of the current play
  void setStickerStatGameScene(int k);
  void stickerArrReset() { RESULT_STICKER_ARR.clear(); }

  // --- hints
  int getHintKaihoFlg(int save, int k) const;
  void setHintKaihoFlg(int save, int k);

  // --- deferred save
  void _loop();
  bool isSavePending() const { return savePending_ != 0; }

  // --- play flags (memory only)
  void setRetryFlg(int f) { retryFlg_ = f; }
  int getRetryFlg() const { return retryFlg_; }
  void setNextFlg(int f) { nextFlg_ = f; }
  int getNextFlg() const { return nextFlg_; }
  void setSceneChangeTimingFlg(const std::string& t) { sceneChangeTiming_ = t; }
  const std::string& getSceneChangeTimingFlg() const { return sceneChangeTiming_; }

  // --- sticker queries (sticker numbers 1..getStickerMAX())
  std::string getStickerTag(int s) const;
  int getStickerStat(int s) const;
  int getStickerStatLocal(int n, int k);
  int getStickerGetMAX();
  int getStickerMAX() const { return STICKER_MAX_; }
  void setStickerHintKaiho(int s);
  // "No." and the number with at least three digits: 7 -> "No.007".
  static std::string hoseiStickerNo(int s);

  // Design-stage y of the visible area's top: 0 on a 640 x 1120 display, down to -75.
  int getStdY() const;

  // --- flags of the screens (first run, tutorial, review, notice, last stage)
  bool getTutorialFlg() const { return tutorial_ == 0; }
  void tutorialEnd();
  bool getReviewTiming();
  int getReviewFlg() const { return reviewFlg_; }
  void setReviewFlg(int f);
  bool getKokutiTiming();
  int getFirstKokutiFlg() const { return kokutiFlg_ == 1 ? 1 : 0; }
  void firstEndKokutiFlg();
  int getLastStageNo();

 private:
  struct StickerEntry {
    std::string tag;  // library name, "STICKER_BMP_<stage tag>_<local number>"
    int save = 0;
    int local = 0;
  };

  static bool validSave(int save) { return save >= 1 && save <= SLOT_MAX; }
  static MySqlLite* store();
  static Tables* tables();
  // Save number of stage n, or 0 when the stage or its save number is out of range.
  int saveNoOf(int n);
  int stickerState(int save, int local) const;
  void setStickerState(int save, int local, int state);
  void newStageKaiho();
  void send(const std::string& event);

  int stageStat_[SLOT_MAX + 1] = {};
  int hintFlg_[SLOT_MAX + 1][4] = {};
  std::vector<int> stickerStat_[SLOT_MAX + 1];
  std::vector<StickerEntry> stickerIndex_{StickerEntry{}};  // index 0 unused
  int STICKER_MAX_ = 0;

  int stageSelectNo_ = 0;
  int savePending_ = 0;
  int interClearFlg_ = 0;
  int retryFlg_ = 0;
  int nextFlg_ = 0;
  std::string sceneChangeTiming_;

  int tutorial_ = 0;
  int reviewFlg_ = 0;
  int kokutiFlg_ = 0;
  int lastStageNo_ = 0;
  bool kokutiLatch_ = false;
  bool loaded_ = false;
};
