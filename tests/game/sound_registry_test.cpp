/*
 * Checks the sound table that is in place once a sound master has been built: its size and order,
 * sample rows, its match with the asset library, and the handling of unknown names and of the
 * sound-off setting. Each entry has a name the game plays it by and a SoundClass that names the
 * library sound, and several names may share one class. The fixture registers nothing itself, so
 * the lists hold only what building the master put there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "game/lib/SoundDG.h"
#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/MySoundManager.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

namespace {

class RegistryFixture : public ::testing::Test {
 public:
  RegistryFixture() { main->soundMaster = std::make_shared<SoundMaster>(main.get()); }
  MySoundManager& sm() { return *main->soundMaster->sm; }

  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
};

TEST_F(RegistryFixture, FullTableIsRegistered) {
  EXPECT_EQ(sm().seCount(), 177u);
  EXPECT_EQ(sm().bgmCount(), 10u);
  EXPECT_EQ(sm().cacheSEMax, 10);
  std::set<std::string> seClasses, bgmClasses;
  for (auto& s : sm().seList()) seClasses.insert(s->SoundClass);
  for (auto& s : sm().bgmList()) bgmClasses.insert(s->SoundClass);
  // There are fewer classes than names because some names share a library sound: 177 effect names
  // use 172 classes. Among the music, BGM_KARAOKE and BGM_KARAOKE_SMALL share one, which leaves 9
  // for 10 names.
  EXPECT_EQ(seClasses.size(), 172u);
  EXPECT_EQ(bgmClasses.size(), 9u);
  EXPECT_EQ(sm().seList().front()->namae, "SE_CAMERA");
  EXPECT_EQ(sm().seList().back()->namae, "SE_ROOM_RUNNER");
  EXPECT_EQ(sm().bgmList().front()->namae, "BGM_MAIN");
  EXPECT_EQ(sm().bgmList().back()->namae, "BGM_GYM");
  for (auto& s : sm().seList()) EXPECT_EQ(s->startTime, 0);
}

struct Row {
  // Chooses the registry to search, since effects and music are looked up separately.
  bool music;
  const char* name;
  const char* soundClass;
  double volume;
  int loops;
};

TEST_F(RegistryFixture, SampleRows) {
  // Some rows have a name that differs from the class, such as SE_HAMARU2 playing SE_HAMARU, to
  // show that lookup goes by name alone.
  const Row rows[] = {
      {false, "SE_CAMERA", "SE_CAMERA", 1.0, 1},       {false, "SE_TAKIBI", "SE_TAKIBI", 0.7, 30000},
      {false, "SE_MIZU_BUKUBUKU", "SE_MIZU_BUKUBUKU", 1.0, 30000},
      {false, "SE_HAMARU2", "SE_HAMARU", 1.0, 1},      {false, "SE_DORON2", "SE_DORON", 1.5, 1},
      {false, "SE_KIME_POSE_2", "SE_KIME_POSE", 1.0, 1}, {false, "SE_MADO_MOVE", "SE_MADO_MOVE", 1.4, 1},
      {false, "SE_WALK_SAND_SLOW", "SE_WALK_SAND_SLOW", 0.5, 1},
      {true, "BGM_MAIN", "BGM_MAIN", 0.5, 30000},      {true, "BGM_KARAOKE_SMALL", "BGM_KARAOKE", 0.5, 30000},
      {true, "BGM_KARAOKE", "BGM_KARAOKE", 1.0, 30000}, {true, "BGM_GYM", "BGM_GYM", 0.8, 30000},
  };
  for (auto& r : rows) {
    MySound* s = r.music ? sm().findBGM(r.name) : sm().findSE(r.name);
    ASSERT_TRUE(s) << r.name;
    EXPECT_EQ(s->SoundClass, r.soundClass) << r.name;
    EXPECT_DOUBLE_EQ(s->defVol, r.volume) << r.name;
    EXPECT_EQ(s->loops, r.loops) << r.name;
  }
  EXPECT_FALSE(sm().findSE("SE_HAMARU")) << "played only through its three names";
  EXPECT_FALSE(sm().findSE("SE_NOMU_1"));
  EXPECT_FALSE(sm().findSE("BGM_MAIN"));
  EXPECT_FALSE(sm().findBGM("SE_BUTTON"));
}

TEST_F(RegistryFixture, EveryPlayedSoundIsInTheAssetLibrary) {
  // ZANPO_ASSET_DIR must be defined when compiling. The library has to be loaded from this file
  // before soundDef can find an entry.
  std::ifstream in(std::string(ZANPO_ASSET_DIR) + "/library/sounds.json");
  ASSERT_TRUE(in) << "assets/library/sounds.json";
  std::stringstream text;
  text << in.rdbuf();
  auto errors = runtime.library().loadJson(nlohmann::json::parse(text.str()), "sounds.json");
  EXPECT_TRUE(errors.empty());
  for (auto* list : {&sm().seList(), &sm().bgmList()})
    for (auto& s : *list) {
      const auto* def = runtime.library().soundDef(s->SoundClass);
      ASSERT_TRUE(def) << s->SoundClass;
      // Catches an effect registered as music, or the reverse, even though its class exists in the
      // library.
      EXPECT_EQ(def->music, s->isMusic()) << s->SoundClass;
    }
}

// Covers empty names, names of the other kind and names in neither registry. The empty call list
// shows that stopping an unknown effect does not reach the playback either.
TEST_F(RegistryFixture, UnregisteredNamesAreIgnoredEverywhere) {
  auto& m = *main->soundMaster;
  m.playSE("");
  m.playSE("BGM_MAIN");
  m.playSE("SE_NOMU_1");
  m.stopSE("SE_NOMU_1");
  m.playBGM("");
  m.playBGM("SE_BUTTON");
  m.playFadeBGM("BGM_NONE");
  EXPECT_TRUE(runtime.fakeSound()->calls().empty());
  EXPECT_EQ(sm().nowBGM, "");
}

TEST_F(RegistryFixture, StoredSoundOffSettingMutesBothKinds) {
  main->soundFlg = 1;  // no save store in this test: the root's flag stands for it
  // Carries the root's soundFlg to each sound of both lists as offFlg, and makes this root the one
  // that SoundDG::main() returns.
  SoundDG::regist(main.get());
  EXPECT_EQ(SoundDG::main(), main.get());
  for (auto* list : {&sm().seList(), &sm().bgmList()})
    for (auto& s : *list) ASSERT_EQ(s->offFlg, 1) << s->namae;
  main->soundFlg = 0;
  // Applies the present value of soundFlg to the sounds, so it has to come after the flag is
  // changed.
  main->soundMaster->muteSet();
  for (auto* list : {&sm().seList(), &sm().bgmList()})
    for (auto& s : *list) ASSERT_EQ(s->offFlg, 0) << s->namae;
}

}  // namespace
