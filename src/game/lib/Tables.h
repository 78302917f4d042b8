#pragma once
#include <regex>
#include <string>
#include <vector>

// The three content tables (stages, hints, stickers), parsed from their shipped text files on
// first use, and the state constants every screen reads progress with.
//
// Stage number: row of the stage table (play order), 1 to getStageNum().
// Save number: column `no` of that row; all stored progress is indexed by it.
// Sticker number: running number of a sticker in play order, 1 to getStickerMax().
class Tables {
 public:
  // Stage states.
  static constexpr int STEP_MIKAIHO = 0;
  static constexpr int STEP_KAIHO_TAIKI = 1;
  static constexpr int STEP_NEW = 2;
  static constexpr int STEP_TAIKI = 3;
  static constexpr int STEP_CLEAR_TAIKI = 4;
  static constexpr int STEP_CLEAR = 5;
  // Sticker states.
  static constexpr int STICKER_STEP_MIKAIHO = 0;
  static constexpr int STICKER_STEP_HINT_KAIHO = 1;
  static constexpr int STICKER_STEP_KAIHO = 100;

  // The play data keeps progress for save numbers 1 to this.
  static constexpr int MAX_SAVE_NO = 100;
  // A first run opens this many stages; a shorter stage table cannot set up a save.
  static constexpr int MIN_PLAYABLE_STAGES = 5;

  inline static const std::string STAGE_FILE = "stageData.txt";
  inline static const std::string HINT_FILE = "hintData.txt";
  inline static const std::string STICKER_FILE = "stickerData.txt";

  // The first decimal digit of a text (the ending number of an ending tag).
  static const std::regex numberExp;
  // Ending number of a tag: its first digit, 0 when it has none ("CLEAR1" 1, "BAD" 0).
  static int endingNumber(const std::string& tag);
  // Ending kind: the tag with the first occurrence of its ending number removed when that
  // number is above 0 ("CLEAR1" -> "CLEAR", "BAD" -> "BAD").
  static std::string endingKind(const std::string& tag);
  // Integer conversion of a cell: a fraction is cut, anything that is not a number reads 0.
  static int toInt(const std::string& text);

  Tables() = default;

  // Stage count once the stage table is parsed, 0 before; does not start the parse.
  int MAXIMUM_STAGE_NUM() const { return maximumStageNum_; }

  // --- stage getters (stage number 1..getStageNum(); others answer "" / 0 / false)
  int getStageNum();
  int getSaveKanriNo(int n);
  std::string getStageTag(int n);
  std::string getStageName(int n);
  int getStageTile(int n);
  int getStageTileStandard(int n);
  bool getStageIsMoveBtn(int n);
  int getStageIsUpDownBtn(int n);
  int getStageIsStartBtn(int n);
  int getClearPosX(int n);
  int getClearPosY(int n);

  // --- hints (stage number, hint 1..3)
  int getHintNum(int n);
  std::string getHintContent(int n, int k);

  // --- stickers (valid once a stage getter has run; sticker number 1..getStickerMax())
  int getStickerNum(int n) const;
  int getStickerMax() const { return stickerMax_; }
  int getStickerStageNo(int s) const;
  std::string getStickerName(int s) const;
  std::string getStickerHint(int s) const;
  int getStickerRarity(int s) const;

  // Why the stage table could not be used ("" when it parsed cleanly or is not parsed yet).
  const std::string& stageTableError() const { return stageError_; }

  // For tests that build a table by hand: forget every parse.
  void resetForTest();

 private:
  enum class FileState { Ready, Missing, NotReady };
  FileState fileText(const std::string& name, std::string& out) const;
  bool stageRowValid(int n) const { return n >= 1 && std::size_t(n) < stageRows_.size(); }
  std::string stageCell(int n, int cell);
  int stageInt(int n, int cell) { return toInt(stageCell(n, cell)); }
  void loadStageData();
  void loadStickerNameData();
  void loadHintData();
  void reportStageError(const std::string& why);

  using Row = std::vector<std::string>;
  std::vector<Row> stageRows_;
  std::vector<Row> hintRows_;
  std::vector<int> hintCount_;
  std::vector<Row> stickerRows_;

  // Per sticker number (index 0 unused).
  std::vector<int> stickerStageNo_;
  std::vector<std::string> stickerName_;
  std::vector<std::string> stickerHint_;
  std::vector<int> stickerRarity_;
  // Per stage number (index 0 unused).
  std::vector<int> stickerNumOfStage_;
  int stickerMax_ = 0;

  int maximumStageNum_ = 0;
  bool stageParsed_ = false;
  bool stickerParsed_ = false;
  bool hintParsed_ = false;
  bool notReadyLogged_ = false;
  std::string stageError_;
};
