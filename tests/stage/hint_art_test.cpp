// Every hint names what the art shows: for each hint of the hint table, the things it speaks
// of (the person to tap, the thing to take, where to put it) carry the hint's word in their
// placeholder captions, and the figures a player could take for them do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

namespace fs = std::filesystem;

// One thing a hint speaks of: stage tag, hint number (1 to 3), the hint's word for it, and
// where its caption lies: an instance path under the stage's clip ("" for the stage's own
// boxes), an item picture ("ITEM_BMP_..."), a library symbol ("=NAME") or the stage's title in
// the stage table ("@title"); and, where the art shows the thing by a sign rather than by
// the hint's word, that sign.
struct Named {
  // This tag keys the hint and title maps and, with "STAGE_" put before it, gives the symbol of
  // the stage's clip: "BREAK" leads to "STAGE_BREAK".
  const char* tag;
  // Counts from 1, while the cells of a hint row are stored from 0, so hint 3 is read at index 2.
  int hint;
  // Must occur letter for letter in the hint's text, and in the caption too unless `shows` is set.
  const char* word;
  // captionsOf() tells the forms apart by how the string begins, so a path must not start with "="
  // or "ITEM_BMP_".
  const char* clip;
  // Takes the place of `word` in the caption check only; the hint's text is still searched for
  // `word`. Rows that leave it out get nullptr and use `word` for both.
  const char* shows = nullptr;
};

// Each row is checked by itself, so their order is free, and a clip may stand in several rows when
// it shows several things, as _shNoUsagiMC does for both ザンポ and カップ. A hint that isn't "none"
// needs at least one row here. BREAK has rows for hints 1 and 2 only, so its third cell in the
// table has to read "none" for the listing test to pass.
const Named kNamed[] = {
    {"BREAK", 1, "窓", "_haikeiAnimMC._animMC._windowMC"},
    {"BREAK", 2, "虫", "_haikeiAnimMC._animMC._windowMC._kabutoMC"},
    {"BREAK", 2, "虫", "ITEM_BMP_BREAK_1"},
    {"BREAK", 2, "ザンポ", "_haikeiAnimMC._animMC._shTaikiMC"},
    {"BREAK2", 1, "ザンポ", "_haikeiAnimMC._animMC._shTaikiMC"},
    {"BREAK2", 1, "レバー", "_haikeiAnimMC._animMC._shSenakaSwitchMC"},
    {"BREAK2", 2, "ハチの巣", "_haikeiAnimMC._animMC._windowSotoMC._hatinosuMC"},
    {"BREAK2", 3, "ロッカー", "_haikeiAnimMC._animMC._lockerMC"},
    {"BREAK2", 3, "ハケ", "_haikeiAnimMC._animMC._lockerMC._hakeMC"},
    {"BREAK2", 3, "ハチの巣", "ITEM_BMP_BREAK2_3"},
    {"BREAK2", 3, "木", "_haikeiAnimMC._animMC._windowSotoMC"},
    {"ENSOKU", 1, "リュック", "_kabanMigiMC._kabanMC"},
    {"ENSOKU", 1, "お弁当", "_kabanMigiMC._kabanMC"},
    {"ENSOKU", 2, "お弁当", "ITEM_BMP_ENSOKU_1"},
    {"ENSOKU", 2, "ザンポ", "_shSitMigiMC._shMC"},
    {"ENSOKU", 2, "友達", "_yokyaTaikiMC"},
    {"YUENTI", 1, "ふうせん", "_balloonPurpleMC"},
    {"YUENTI", 1, "ふうせん", "_balloonBlueMC"},
    {"YUENTI", 1, "ふうせん", "_balloonRedMC"},
    {"YUENTI", 1, "ふうせん", "_mobuLeftTaikiMC"},
    {"YUENTI", 1, "ふうせん", "_mobuRightTaikiMC"},
    {"YUENTI", 2, "ウサギ", "_usagiInMC"},
    {"YUENTI", 2, "ウサギ", "ITEM_BMP_YUENTI_1"},
    {"YUENTI", 2, "ザンポ", "_shNoUsagiMC"},
    {"YUENTI", 2, "カップ", "_shNoUsagiMC"},
    {"YUENTI", 2, "スタート", "=GameStartBtnFaceMC"},
    {"YUENTI2", 1, "紫のふうせん", "_balloonPurpleMC"},
    {"YUENTI2", 1, "コイン", "ITEM_BMP_YUENTI2_3"},
    {"YUENTI2", 2, "コイン", "ITEM_BMP_YUENTI2_3"},
    {"YUENTI2", 2, "双眼鏡", "_sogankyoMC"},
    {"YUENTI2", 2, "観覧車", "_sogankyoUpMC._kanransyaMC"},
    {"YUENTI2", 3, "12番のゴンドラ", "_sogankyoUpMC._kanransyaMC._wagon12MC"},
    {"YUENTI2", 3, "ウサギ", "_sogankyoUpMC._kanransyaMC._wagon12MC._mc"},
    {"YUENTI2", 3, "カップ", "_shNoUsagiMC"},
    {"KYUSYOKU", 1, "ミニトマト", "_obonNormalMC"},
    {"KYUSYOKU", 2, "窓", "_windowGlassMC"},
    {"KYUSYOKU", 2, "ボール", "_yokyaSoccerMC"},
    {"KYUSYOKU", 3, "ボール", "ITEM_BMP_KYUSYOKU_1"},
    {"KYUSYOKU", 3, "ザンポ", "_shNormalMC"},
    {"KYUSYOKU", 3, "ドア", "_doorNormalMC"},
    {"KYUSYOKU", 3, "ネット", "_ballNetMC"},
    {"SKETCH", 1, "石像", "_sekizoOkuMC"},
    {"SKETCH", 1, "ドア", "_doorMC"},
    {"SKETCH", 2, "石像", "ITEM_BMP_SKETCH_2"},
    {"SKETCH", 2, "ドア", "_doorMC"},
    {"SKETCH", 3, "イス", "_chairTemaeMC"},
    {"HOLIDAY", 1, "まくら", "_makuraMC"},
    {"HOLIDAY", 2, "左の引き出し", "_benkyoDeskMC"},
    {"HOLIDAY", 2, "充電ケーブル", "ITEM_BMP_HOLIDAY_2"},
    {"HOLIDAY", 3, "スマホ", "ITEM_BMP_HOLIDAY_3"},
    {"HOLIDAY", 3, "コンセント", ""},
    {"HOLIDAY", 3, "ザンポ", "_shTaikiMC"},
    {"HAIR", 1, "ザンポ", "_shTaikiMC"},
    {"HAIR", 1, "布", "_shTaikiMC"},
    {"HAIR", 2, "カタログ", "ITEM_BMP_HAIR_3"},
    {"HAIR", 2, "写真", "ITEM_BMP_HAIR_4"},
    {"HAIR", 2, "美容師", "_oityanNormalMC"},
    {"KAKURENBO", 1, "みぞ", "_mizoNormalMC"},
    {"KAKURENBO", 1, "石像", "_sekizoUeMC"},
    {"KAKURENBO", 1, "木", "_treeHaMC"},
    {"KAKURENBO", 2, "鬼", "_yokyaOpMC"},
    {"CEMETERY", 1, "石だたみ", "_yukamoyoMC"},
    {"CEMETERY", 2, "人形", "ITEM_BMP_CEMETERY_2"},
    {"CEMETERY", 2, "女の子", "_syozyoTaikiMC"},
    {"CEMETERY", 3, "人形", "ITEM_BMP_CEMETERY_2"},
    {"CEMETERY", 3, "ザンポ", "_shOpMC"},
    {"CEMETERY", 3, "女の子", "_syozyoTaikiMC"},
    {"DODGE", 1, "相手", "_debuOpMC"},
    {"DODGE", 1, "相手", "_seitoANormalMC"},
    {"DODGE", 1, "相手", "_seitoBNormalMC"},
    {"DODGE", 2, "旗", "_hataMakimonoMC"},
    {"DODGE", 2, "巻物", "_hataMakimonoMC"},
    {"DODGE", 2, "巻物", "ITEM_BMP_DODGE_1"},
    {"DODGE", 2, "ザンポ", "_shOpMC"},
    {"HANABI", 1, "コンビニ", "_conveniMC"},
    {"HANABI", 1, "看板", "_conveniKanbanMC"},
    {"HANABI", 1, "蛍光灯", "_conveniKanbanMC"},
    {"HANABI", 1, "蛍光灯", "ITEM_BMP_HANABI_1"},
    {"HANABI", 1, "街灯", "_gaitoNoLightMC"},
    {"HANABI", 2, "友達", "_conveniMC._yokyaNoMoneyMC"},
    {"HANABI", 2, "ふきだし", "_yokyaKaimonoHukidasiMC._hukidasiMC"},
    {"HANABI", 2, "コイン", "_yokyaKaimonoHukidasiMC._hukidasiMC._moneyMC"},
    {"HANABI", 3, "友達", "_conveniMC._yokyaNoMoneyMC"},
    {"HANABI", 3, "店", "_conveniMC"},
    {"SABAKU", 1, "矢印", "@title", "→"},
    {"SABAKU", 2, "ボタン", "=SabakuColdMC"},
    {"SABAKU", 2, "冷たい水", "=SabakuColdMC"},
    {"SABAKU", 2, "冷たい水", "_waterFallMC"},
    {"SABAKU", 3, "砂山", "_sandMountainMC"},
    {"SABAKU", 3, "コブ", "_sandMountainMC"},
    {"SABAKU", 3, "水", "ITEM_BMP_SABAKU_1"},
    {"ONIGIRI", 1, "お弁当箱", "ITEM_BMP_ONIGIRI_1"},
    {"ONIGIRI", 2, "のり", "ITEM_BMP_ONIGIRI_2"},
    {"ONIGIRI", 2, "友達", "_yokyaStandItemMC"},
    {"ONIGIRI", 2, "ポテチ", "_yokyaStandItemMC"},
    {"ONIGIRI", 3, "ポテチ", "ITEM_BMP_ONIGIRI_3"},
    {"ONIGIRI", 3, "ザンポ", "_shTaikiNoAnimMC"},
    {"ONIGIRI", 3, "お弁当箱", "_bentoOkuMC"},
    {"ONIGIRI", 3, "空いた場所", "_bentoOkuMC"},
    {"LIVE", 1, "蛍光灯", "ITEM_BMP_LIVE_3"},
    {"LIVE", 1, "街灯", "_gaitoOkuMC"},
    {"LIVE", 1, "街灯", "_gaitoTemaeMC"},
    {"LIVE", 2, "犬の像", "_dogStoneMC"},
    {"LIVE", 2, "ハーモニカ", "_dogStoneMC"},
    {"LIVE", 2, "ハーモニカ", "ITEM_BMP_LIVE_2"},
    {"LIVE", 2, "ザンポ", "_shGuitarBreakMC"},
    {"TOMATO", 1, "メニュー", "_menuTableMC"},
    {"TOMATO", 1, "トマト", "_menuPopMC._dialogMC._menuPopHaikeiMC"},
    {"TOMATO", 1, "ドア", "_doorMigiMC"},
    {"TOMATO", 2, "トイレの看板", "_toireSiziBanMC"},
    {"TOMATO", 2, "友達", "_kidoriNormalMC"},
    {"TOMATO", 2, "シャツ", "_kidoriNormalMC"},
    {"TOMATO", 2, "矢印", "_toireSiziBanMC"},
    {"TOMATO", 2, "矢印", "_kidoriNormalMC"},
    {"TOMATO", 3, "矢印", "ITEM_BMP_TOMATO_1"},
    {"TOMATO", 3, "回転マーク", "ITEM_BMP_TOMATO_3"},
    {"TOMATO", 3, "メニュー", "_menuPopMC._dialogMC._menuPopHaikeiMC"},
    {"KARAOKE", 1, "ライト", "_lightMC"},
    {"KARAOKE", 2, "テーブル", "_tableMC"},
    {"KARAOKE", 2, "脚", "_tableMC._marakasuLegMC"},
    {"KARAOKE", 3, "マラカス", "ITEM_BMP_KARAOKE_3"},
    {"KARAOKE", 3, "ザンポ", "_shNormalMC"},
    {"HAZARD", 1, "ラジカセ", "_razikaseOffMC"},
    {"HAZARD", 1, "友達", "_yokyaNormalMC"},
    {"HAZARD", 1, "友達", "_kidoriNormalMC"},
    {"HAZARD", 2, "ゾンビのポスター", "_posterMC"},
    {"HAZARD", 2, "お面", "_shNormalMC._posterMC"},
    {"HAZARD", 3, "お面", "_shNormalMC._posterMC"},
    {"HAZARD", 3, "水たまり", "_mizuTamariMC"},
    {"HAZARD", 3, "ドア", "_doorCloseMC"},
    {"TENTO", 1, "信号", "_singokiMC"},
    {"TENTO", 2, "お姉さん", "_onesanNormalMC"},
    {"TENTO", 2, "スマホ", "_onesanNormalMC"},
    {"TENTO", 3, "ホームボタン", "_sumahoKakudaiMC._sumahoMC"},
    {"TENTO", 3, "電源ボタン", "_sumahoKakudaiMC._sumahoMC"},
    {"HOSPITAL", 1, "となりの病室", ""},
    {"HOSPITAL", 1, "カーテン", "_curtainOtherMC"},
    {"HOSPITAL", 1, "布団", "_mohuOtharMC"},
    {"HOSPITAL", 2, "プレート", "_plateOtherFakeMC"},
    {"HOSPITAL", 2, "紙", "_plateOtherFakeMC.kamioti"},
    {"HOSPITAL", 3, "紙", "ITEM_BMP_HOSPITAL_2"},
    {"HOSPITAL", 3, "友達", "_yokyaNormalMC"},
    {"HOSPITAL", 3, "友達", "_kidoriNormalMC"},
    {"GEKIDAN", 1, "客席", "_audienceMC"},
    {"GEKIDAN", 1, "チラシ", "_audienceMC._posterMC"},
    {"GEKIDAN", 1, "役者", "_otherHeroPosterMC"},
    {"GEKIDAN", 2, "ブレーカー", "_breakerMC"},
    {"GEKIDAN", 2, "光る鍵", "_keyLightMC"},
    {"GEKIDAN", 3, "鍵", "ITEM_BMP_GEKIDAN_5"},
    {"GEKIDAN", 3, "ドア", "_doorNotOpenMC"},
    {"GEKIDAN", 3, "着ぐるみ", "_doorOpenMC"},
    {"GEKIDAN", 3, "ザンポ", "_shTreeRoleMC"},
    {"CHRISTMAS", 1, "ごちそう", "_cakeMC"},
    {"CHRISTMAS", 1, "ごちそう", "_chickenMC"},
    {"CHRISTMAS", 1, "ごちそう", "_beefMC"},
    {"CHRISTMAS", 2, "空のコップ", "ITEM_BMP_CHRISTMAS_1"},
    {"CHRISTMAS", 2, "空のコップ", "_cupMC"},
    {"CHRISTMAS", 2, "屋根", ""},
    {"CHRISTMAS", 2, "雪", "_snowProductMC"},
    {"CHRISTMAS", 3, "電子レンジ", "_microWaveMC"},
    {"CHRISTMAS", 3, "水", "ITEM_BMP_CHRISTMAS_3"},
    {"CHRISTMAS", 3, "暖炉", ""},
    {"UNMANNED", 1, "ヤシの木", "_yasiRightShakeSeedDropMC"},
    {"UNMANNED", 2, "木の枝", "_kinoedaMC"},
    {"UNMANNED", 2, "板", "_hiwoOkosuyatuMC"},
    {"UNMANNED", 3, "ヤシの葉っぱ", "_leafMC"},
    {"UNMANNED", 3, "ヤシの葉っぱ", "ITEM_BMP_UNMANNED_2"},
    {"UNMANNED", 3, "火", "_kinoedaHiokosiMC._fireMC"},
    {"KAITO", 1, "絵画", "_kaigaMC"},
    {"KAITO", 1, "耳せん", "_kaigaMC"},
    {"KAITO", 1, "耳せん", "ITEM_BMP_KAITO_1"},
    {"KAITO", 2, "石像", "_sekizoShitaMC"},
    {"KAITO", 2, "ボタン", "_sekizoBtnMC"},
    {"KAITO", 2, "ふた", "_sekizoBtnMC"},
    {"KAITO", 3, "ダイヤル", "_sekizoBtnKakudaiMC._dialogMC"},
    {"KAITO", 3, "石像", "_sekizoMigiMC"},
    {"KAITO", 3, "宝石", "_jwelCaseMC"},
    {"SUISO", 1, "トマト味のエサ", "ITEM_BMP_SUISO_2"},
    {"SUISO", 2, "ふつうのエサ", "ITEM_BMP_SUISO_1"},
    {"SUISO", 2, "エサ", "_esaCorrectMC"},
    {"BRAVE", 1, "剣", "_shSwordMC"},
    {"BRAVE", 2, "勇者の服", "ITEM_BMP_BRAVE_1"},
    {"BRAVE", 2, "ひびの入った壁", "_kabeHibiMC"},
    {"BRAVE", 3, "宝箱", "_treasureChestNormalMC"},
    {"BRAVE", 3, "鍵", "ITEM_BMP_BRAVE_2"},
    {"BRAVE", 3, "魔法陣", "_magicCircleComeOutMC"},
    {"BRAVE", 3, "階段", "_magicCircleOpenMC"},
    {"KARIMONO", 1, "入場門", "_archMC"},
    {"KARIMONO", 1, "花飾り", "_archMC"},
    {"KARIMONO", 2, "ボンボン", "ITEM_BMP_KARIMONO_2"},
    {"KARIMONO", 2, "ザンポ", "_shOpMC"},
    {"MUSCLE", 1, "エアロバイク", "_electricBikeMC"},
    {"MUSCLE", 1, "ペダル", "_electricBikePedalMC"},
    {"MUSCLE", 2, "CDプレーヤー", "_cdPlayerRightMC"},
    {"MUSCLE", 2, "CDプレーヤー", "ITEM_BMP_MUSCLE_3"},
    {"MUSCLE", 2, "左の場所", ""},
    {"MUSCLE", 3, "左の場所", ""},
    {"MUSCLE", 3, "プレーヤー", "_cdPlayerLeftMC"},
    {"MUSCLE", 3, "CD", "ITEM_BMP_MUSCLE_4"},
    {"BAR", 1, "タブレット", "_tabletMC"},
    {"BAR", 1, "飲み物", "_tabletMC"},
    {"BAR", 2, "おすすめ", "_tabletKakudaiMC._dialogMC"},
    {"BAR", 2, "オレンジジュース", "_tabletKakudaiMC._dialogMC"},
    {"BAR", 3, "ジュース", "_tabletKakudaiMC._dialogMC"},
    {"BAR", 3, "グラス", "_completeJuiceTwoAtoMC"},
};

// Figures a player could take for the one a hint names: they must not carry its word.
struct Decoy {
  const char* tag;
  const char* word;
  const char* clip;
};
// In ENSOKU the friend of hint 2 is _yokyaTaikiMC, listed above with 友達; these three figures of
// the same stage must have captions without that word.
const Decoy kDecoys[] = {
    {"ENSOKU", "友達", "_mobuOkuMC"},
    {"ENSOKU", "友達", "_mobuHidariMC"},
    {"ENSOKU", "友達", "_mobuCenterMC"},
};

// Captions may break a word over two lines, and a plain search would then miss it: "お弁\n当" becomes
// "お弁当" here. Working byte by byte doesn't harm Japanese text in UTF-8, where no byte of a
// multi-byte character equals '\n'.
std::string lines(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\n') out += c;
  return out;
}

// The library and both tables are loaded once and shared by the tests of the suite, hence the
// static members. The tests only read them, so they can run in either order or alone.
class HintArt : public ::testing::Test {
 protected:
  // Runs before the first test of the suite, and again on each round when the tests are repeated.
  // The maps are not emptied in between; the same tags are just written over, so their sizes stay
  // the same.
  static void SetUpTestSuite() {
    lib = new rt::Library();
    lib->loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
    // The shipped tables: tag -> hints, tag -> title.
    for (auto& [file, columns] : std::vector<std::pair<const char*, int>>{{"hintData.txt", 3}, {"stageData.txt", 1}}) {
      // A file that can't be opened raises no error here: the reading loop ends at once and its
      // map gets no rows. For the hints, the count of 30 in the first test then fails.
      std::ifstream in(fs::path(ZANPO_ASSET_DIR) / "textfile" / file);
      std::string line;
      std::getline(in, line);  // the header row
      while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cs(line);
        // An empty cell between two tabs is kept as "", but one after the last tab is dropped, as
        // getline finds nothing left to read. A row that ends in a tab thus has one cell fewer
        // than its columns.
        for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
        // The texts start at the third cell, so a hint row needs 5 cells and a title row 3.
        // Shorter rows, blank lines among them, are passed over, which also keeps the indexes
        // below in range.
        if (cells.size() < 2u + columns) continue;
        // The number of columns tells the two files apart. Each hint entry holds exactly three
        // texts, which the tests rely on when they index by hint number; a tag that comes twice
        // keeps its last row.
        if (columns == 3) hints[cells[1]] = {cells[2], cells[3], cells[4]};
        else titles[cells[1]] = cells[2];
      }
    }
  }
  static void TearDownTestSuite() {
    // The suite owns the library. Clearing the pointer after the delete leaves nothing dangling
    // before the next set-up.
    delete lib;
    lib = nullptr;
  }
  // What the clip's placeholder says on all its frames, line breaks taken out; "" when the
  // clip is not there.
  static std::string captionsOf(const std::string& tag, const std::string& clip) {
    // An unknown tag yields an empty title, which the callers' check for an empty caption reports.
    if (clip == "@title") return titles[tag];
    // rfind with position 0 tries the very start of the string only, so this is a prefix test.
    if (clip.rfind("ITEM_BMP_", 0) == 0) {
      auto* def = lib->bitmapDef(clip);
      return def ? lines(def->caption) : "";
    }
    // Three forms remain: "" with HOSPITAL gives "STAGE_HOSPITAL", "=SabakuColdMC" gives
    // "SabakuColdMC", and a path is looked up from the stage's clip by symbolAt().
    std::string symbol = clip.empty() ? "STAGE_" + tag
                         : clip[0] == '='  ? clip.substr(1)
                                           : stageart::symbolAt(*lib, "STAGE_" + tag, clip);
    auto t = lib->timeline(symbol);
    if (!t) return "";
    std::string all;
    // The separator keeps the captions of two drawings apart, so a word can't be matched half in
    // one and half in the next.
    for (auto& d : t->drawings) all += lines(d.caption) + " / ";
    return all;
  }
  static rt::Library* lib;
  static std::map<std::string, std::vector<std::string>> hints;
  static std::map<std::string, std::string> titles;
};
rt::Library* HintArt::lib = nullptr;
std::map<std::string, std::vector<std::string>> HintArt::hints;
std::map<std::string, std::string> HintArt::titles;

TEST_F(HintArt, EveryHintsThingsCarryItsWordInTheirCaptions) {
  // The map counts different tags, so a row lost or repeated under another's tag shows up here. As
  // an ASSERT it ends the test before the rows are tried against an incomplete table.
  ASSERT_EQ(hints.size(), 30u);
  for (auto& n : kNamed) {
    SCOPED_TRACE(std::string(n.tag) + " hint " + std::to_string(n.hint) + " \"" + n.word + "\" at " + n.clip);
    // Must come before hints[n.tag] below, which would otherwise add an empty entry for an unknown
    // tag and then index into it.
    ASSERT_TRUE(hints.count(n.tag));
    ASSERT_GE(n.hint, 1);
    ASSERT_LE(n.hint, 3);
    const std::string& hint = hints[n.tag][n.hint - 1];
    EXPECT_NE(hint.find(n.word), std::string::npos) << "the hint says: " << hint;
    std::string caption = captionsOf(n.tag, n.clip);
    ASSERT_FALSE(caption.empty()) << "no such clip, or it has no caption";
    // For SABAKU hint 1 the hint's text must contain 矢印, but the stage title is searched for "→".
    // Other rows look for the same word in both places.
    EXPECT_NE(caption.find(n.shows ? n.shows : n.word), std::string::npos) << "its caption: " << caption;
  }
  for (auto& d : kDecoys) {
    SCOPED_TRACE(std::string(d.tag) + " " + d.clip);
    std::string caption = captionsOf(d.tag, d.clip);
    // Without this a mistyped path would pass unnoticed, since an empty caption never contains the
    // word.
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(caption.find(d.word), std::string::npos) << "takes the hint's \"" << d.word << "\" for itself: " << caption;
  }
}

// Goes the other way from the test above: from the table's hints to the rows, so a hint added to
// the file without a row in kNamed fails.
TEST_F(HintArt, EveryHintOfTheTableIsListed) {
  for (auto& [tag, texts] : hints)
    for (int h = 1; h <= 3; ++h) {
      if (texts[h - 1] == "none") continue;
      bool listed = false;
      // `tag` is a std::string, so this compares the text of the tags and not their addresses. One
      // matching row is enough.
      for (auto& n : kNamed) listed = listed || (tag == n.tag && h == n.hint);
      EXPECT_TRUE(listed) << tag << " hint " << h << " names nothing in the table: " << texts[h - 1];
    }
}

}  // namespace
