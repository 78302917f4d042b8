/*
 * Registers sounds by name and routes requests to them, with separate registries for effects and
 * music. Music has one current piece, named by nowBGM; effects overlap, and those played by name
 * enter a cache that evicts by last play time. The runtime drives the rest: a frame handler steps
 * music fades, and a completion handler finds the sound that owns the ended channel. Most requests
 * first check suspended(), while the two pause calls skip that check so that they work during a
 * suspend.
 */
#include "game/system/MySoundManager.h"

#include <algorithm>

#include "game/main/Main.h"
#include "runtime/runtime.h"

// Returns null for an unknown name. Empty names are never registered, so looking up an empty
// nowBGM also gives null.
MySound* MySoundManager::Registry::find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

// Both handlers capture this, so the destructor must unhook them before the sounds go away.
MySoundManager::MySoundManager(rt::Runtime& runtime) : runtime_(runtime) {
  // Runs for the whole run, whatever scene is shown.
  frameHandler_ = runtime_.frames().addHandler([this] { onFrame(); });
  runtime_.onSoundComplete([this](int channel) { onComplete(channel); });
}

MySoundManager::~MySoundManager() {
  runtime_.frames().removeHandler(frameHandler_);
  runtime_.onSoundComplete(nullptr);
  for (auto* reg : {&se_, &bgm_})
    for (auto& s : reg->list)
      if (s->soundChannel) runtime_.sound().stop(s->soundChannel);
}

bool MySoundManager::suspended() const {
  Main* main = Main::getInstance();
  // Without a Main nothing counts as suspended, and requests go through.
  return main && main->chudanFlg == 1;
}

void MySoundManager::add(Registry& reg, bool music, const std::string& name, const std::string& soundClass,
                         double startTime, int loops, double volume) {
  if (name.empty() || reg.byName.count(name)) return;  // the first registration wins
  // Caps the gain at 2.5, so 3.0 becomes 2.5; there is no lower limit.
  volume = std::min(volume, VOLME_250);
  reg.list.push_back(std::make_unique<MySound>(*this, name, soundClass, startTime, loops, volume, music));
  // The list owns the sound and the map only points to it. The pointer stays valid when the list
  // grows, because the sound itself lives on the heap.
  reg.byName[name] = reg.list.back().get();
}

void MySoundManager::addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                           double volume) {
  add(se_, false, name, soundClass, startTime, loops, volume);
}

void MySoundManager::addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                            double volume) {
  add(bgm_, true, name, soundClass, startTime, loops, volume);
}

MySound* MySoundManager::findSE(const std::string& name) const { return se_.find(name); }
MySound* MySoundManager::findBGM(const std::string& name) const { return bgm_.find(name); }

void MySoundManager::leaveCache(const MySound* s) {
  // Music also reports its stops here; it is never in the cache, so nothing is found and nothing
  // is erased.
  auto it = std::find_if(cacheSEArray.begin(), cacheSEArray.end(), [s](auto& e) { return e.second == s; });
  if (it != cacheSEArray.end()) cacheSEArray.erase(it);
}

// --- music

void MySoundManager::startBGM(const std::string& name, int msec) {
  MySound* s = bgm_.find(name);
  // Asking for the current piece again changes nothing, so it plays on without a restart or a new
  // fade.
  if (!s || name == nowBGM) return;
  // The old piece must be stopped before nowBGM is overwritten, since that name is the only link
  // to it.
  if (MySound* old = bgm_.find(nowBGM)) old->_stop();
  nowBGM = name;
  // A fresh play by name starts clean: no stale pause mark to be resumed later.
  s->chudanFlg = 0;
  auto& t = runtime_.trace();
  if (t.active()) {
    if (msec > 0) t.event("sound.bgm.play", {{"name", name}, {"fade", std::to_string(msec)}});
    else t.event("sound.bgm.play", {{"name", name}});
    // A muted piece reports no fade, in step with _play(), which sets none up while offFlg is set.
    if (msec > 0 && !s->offFlg) t.event("sound.bgm.fade", {{"name", name}, {"dir", "in"}, {"ms", std::to_string(msec)}});
  }
  s->_play(msec);
}

void MySoundManager::playBGM(const std::string& name) {
  if (suspended()) return;
  startBGM(name, 0);
}

void MySoundManager::playFadeBGM(const std::string& name, int msec) {
  if (suspended()) return;
  startBGM(name, msec);
}

void MySoundManager::stopBGM() {
  if (suspended()) return;
  // Looked up before the name is cleared; afterwards the piece could no longer be found.
  MySound* s = bgm_.find(nowBGM);
  nowBGM.clear();
  if (s) s->_stop();
}

void MySoundManager::stopFadeBGM(int msec) {
  if (suspended()) return;
  MySound* s = bgm_.find(nowBGM);
  if (!s) return;
  // Without a channel _stop_fade() stops the piece at once, so no fade is reported. Otherwise
  // nowBGM keeps its name until the last fade step calls stopBGM().
  if (s->soundChannel)
    runtime_.trace().event("sound.bgm.fade", {{"name", s->namae}, {"dir", "out"}, {"ms", std::to_string(msec)}});
  s->_stop_fade(msec);
}

void MySoundManager::chudanBGM() {
  for (auto& s : bgm_.list) {
    // An already paused piece has playFlg 0 and would fall to _stop() below, which would wipe its
    // pause mark; skipping it makes a second pause call harmless.
    if (s->chudanFlg) continue;
    if (s->playFlg) s->_chudan();
    else s->_stop();
  }
}

void MySoundManager::rePlayBGM() {
  if (suspended()) return;
  // Only the current piece is resumed.
  MySound* s = bgm_.find(nowBGM);
  if (s && s->chudanFlg) s->_rePlay();
}

void MySoundManager::traceMute(const char* kind, bool off) {
  runtime_.trace().event("sound.mute", {{"kind", kind}, {"off", off ? "1" : "0"}});
}

void MySoundManager::volOffBGM() {
  if (suspended()) return;
  traceMute("bgm", true);
  // The switch is set on each registered piece, not just the current one, so music started later
  // while muted is silent too.
  for (auto& s : bgm_.list) s->setOff(true);
}

void MySoundManager::volOnBGM() {
  if (suspended()) return;
  traceMute("bgm", false);
  for (auto& s : bgm_.list) s->setOff(false);
}

// --- effects

void MySoundManager::playSE(const std::string& name) {
  if (suspended()) return;
  MySound* s = se_.find(name);
  if (!s) return;
  // Played by name, the effect starts afresh: a pause mark left from an earlier suspend is
  // dropped, or the next resume would cut this playback and replay the old half.
  s->chudanFlg = 0;
  runtime_.trace().event("sound.se.play", {{"name", name}});
  // Played before the cache is searched: _play() renews lastPlayTime, which decides evictions, so
  // a cached effect needs no further update.
  s->_play(0);

  auto inCache = std::find_if(cacheSEArray.begin(), cacheSEArray.end(), [s](auto& e) { return e.second == s; });
  if (inCache != cacheSEArray.end()) return;  // its play time was just renewed
  // With cacheSEMax 10 and ten effects held, an eleventh evicts the one with the smallest
  // lastPlayTime, wherever it stands in the array.
  if (int(cacheSEArray.size()) >= cacheSEMax) {
    // The oldest goes, but never a loop that is sounding (the fire crackling under a whole
    // stage): cutting it would silence the scene for good. With only such loops held the
    // cache grows by one instead.
    auto oldest = cacheSEArray.end();
    for (auto it = cacheSEArray.begin(); it != cacheSEArray.end(); ++it) {
      if (it->second->isSoundingLoop()) continue;
      if (oldest == cacheSEArray.end() || it->second->lastPlayTime < oldest->second->lastPlayTime) oldest = it;
    }
    if (oldest != cacheSEArray.end()) {
      // The pointer is copied out first because _stop() erases the entry through leaveCache(),
      // after which the iterator is no longer valid.
      MySound* victim = oldest->second;
      runtime_.trace().event("sound.se.evict", {{"name", victim->namae}});
      victim->_stop();  // also takes it out of the cache
    }
  }
  cacheSEArray.emplace_back(name, s);
}

void MySoundManager::stopSE(const std::string& name) {
  if (suspended()) return;
  if (MySound* s = se_.find(name)) s->_stop();
}

void MySoundManager::stopSEAll() {
  if (suspended()) return;
  // Walks the registry rather than the cache, since each stop may erase a cache entry and would
  // upset a loop over that array.
  for (auto& s : se_.list) s->_stop();
}

void MySoundManager::chudanSEAll() {
  for (auto& s : se_.list) {
    if (s->chudanFlg) continue;
    if (s->playFlg) s->_chudan();
    else s->_stop();
  }
}

void MySoundManager::rePlaySEAll() {
  if (suspended()) return;
  // No check is needed here: _rePlay() returns at once for a sound without a pause mark.
  for (auto& s : se_.list) s->_rePlay();
}

void MySoundManager::volOffSE() {
  if (suspended()) return;
  traceMute("se", true);
  for (auto& s : se_.list) s->setOff(true);
}

void MySoundManager::volOnSE() {
  if (suspended()) return;
  traceMute("se", false);
  for (auto& s : se_.list) s->setOff(false);
}

// A pause sets playFlg to 0, so paused sounds match the test below and lose their pause mark; a
// later resume does not bring them back.
void MySoundManager::no_play_del_all() {
  if (suspended()) return;
  for (auto* reg : {&bgm_, &se_})
    for (auto& s : reg->list)
      if (s->playFlg == 0) s->_stop();
}

// --- driven by the runtime

void MySoundManager::onFrame() {
  if (suspended()) return;
  // Only music is stepped, and only during a fade. The last step may call stopBGM(), which leaves
  // the list itself unchanged, so the loop stays valid.
  for (auto& s : bgm_.list)
    if (s->playFlg == 1 && s->fadeFlg != 0) s->sound_loop();
}

void MySoundManager::onComplete(int channel) {
  // Idle sounds hold channel 0, so a 0 let through would match the first idle one and count a
  // repetition it never played.
  if (channel <= 0) return;
  for (auto* reg : {&se_, &bgm_})
    for (auto& s : reg->list)
      if (s->soundChannel == channel) {
        // Returns right after the match, because the call may already have given the sound a new
        // channel for its next repetition.
        s->onPlaybackComplete();
        return;
      }
}
