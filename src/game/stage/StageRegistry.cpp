/*
 * Maps a stage tag to a factory and builds a new stage from it on request. Registration, removal
 * and lookup go through one shared map, which fills itself with the game's own stages the first
 * time it is asked for. Those entries call StageKit::make, so no stage is created and no clip is
 * bound until create runs the entry. Entries registered later stand beside the game's own or take
 * the place of one with the same tag.
 */
#include "game/stage/StageRegistry.h"

#include "game/stage/STAGE_BAR.h"
#include "game/stage/STAGE_BRAVE.h"
#include "game/stage/STAGE_BREAK.h"
#include "game/stage/STAGE_BREAK2.h"
#include "game/stage/STAGE_CEMETERY.h"
#include "game/stage/STAGE_CHRISTMAS.h"
#include "game/stage/STAGE_DODGE.h"
#include "game/stage/STAGE_ENSOKU.h"
#include "game/stage/STAGE_GEKIDAN.h"
#include "game/stage/STAGE_HAIR.h"
#include "game/stage/STAGE_HANABI.h"
#include "game/stage/STAGE_HAZARD.h"
#include "game/stage/STAGE_HOLIDAY.h"
#include "game/stage/STAGE_HOSPITAL.h"
#include "game/stage/STAGE_KAITO.h"
#include "game/stage/STAGE_KAKURENBO.h"
#include "game/stage/STAGE_KARAOKE.h"
#include "game/stage/STAGE_KARIMONO.h"
#include "game/stage/STAGE_KYUSYOKU.h"
#include "game/stage/STAGE_LIVE.h"
#include "game/stage/STAGE_MUSCLE.h"
#include "game/stage/STAGE_ONIGIRI.h"
#include "game/stage/STAGE_SABAKU.h"
#include "game/stage/STAGE_SKETCH.h"
#include "game/stage/STAGE_SUISO.h"
#include "game/stage/STAGE_TENTO.h"
#include "game/stage/STAGE_TOMATO.h"
#include "game/stage/STAGE_UNMANNED.h"
#include "game/stage/STAGE_YUENTI.h"
#include "game/stage/STAGE_YUENTI2.h"
#include "game/stage/StageKit.h"

namespace {
// The game's own stages, by tag.
void registerGameStages(std::map<std::string, StageRegistry::Factory>& stages) {
  // Built through the stage kit: a stage whose art lacks a clip it binds is not built.
  // In play order.
  stages["BREAK"] = [] { return StageKit::make<STAGE_BREAK>(); };
  // The tag is just the map key here; the art is chosen by the class's own SYMBOL. The registry's
  // factory<T>(tag) differs: it derives the symbol from the tag, binds no clips and falls back to
  // a plain object when the symbol is absent.
  stages["KYUSYOKU"] = [] { return StageKit::make<STAGE_KYUSYOKU>(); };
  stages["ENSOKU"] = [] { return StageKit::make<STAGE_ENSOKU>(); };
  stages["YUENTI"] = [] { return StageKit::make<STAGE_YUENTI>(); };
  stages["SKETCH"] = [] { return StageKit::make<STAGE_SKETCH>(); };
  stages["HOLIDAY"] = [] { return StageKit::make<STAGE_HOLIDAY>(); };
  stages["HAIR"] = [] { return StageKit::make<STAGE_HAIR>(); };
  stages["KAKURENBO"] = [] { return StageKit::make<STAGE_KAKURENBO>(); };
  stages["YUENTI2"] = [] { return StageKit::make<STAGE_YUENTI2>(); };
  stages["BREAK2"] = [] { return StageKit::make<STAGE_BREAK2>(); };
  stages["CEMETERY"] = [] { return StageKit::make<STAGE_CEMETERY>(); };
  stages["DODGE"] = [] { return StageKit::make<STAGE_DODGE>(); };
  stages["HANABI"] = [] { return StageKit::make<STAGE_HANABI>(); };
  stages["SABAKU"] = [] { return StageKit::make<STAGE_SABAKU>(); };
  stages["ONIGIRI"] = [] { return StageKit::make<STAGE_ONIGIRI>(); };
  stages["LIVE"] = [] { return StageKit::make<STAGE_LIVE>(); };
  stages["TOMATO"] = [] { return StageKit::make<STAGE_TOMATO>(); };
  stages["KARAOKE"] = [] { return StageKit::make<STAGE_KARAOKE>(); };
  stages["HAZARD"] = [] { return StageKit::make<STAGE_HAZARD>(); };
  stages["TENTO"] = [] { return StageKit::make<STAGE_TENTO>(); };
  stages["HOSPITAL"] = [] { return StageKit::make<STAGE_HOSPITAL>(); };
  stages["GEKIDAN"] = [] { return StageKit::make<STAGE_GEKIDAN>(); };
  stages["CHRISTMAS"] = [] { return StageKit::make<STAGE_CHRISTMAS>(); };
  stages["UNMANNED"] = [] { return StageKit::make<STAGE_UNMANNED>(); };
  stages["KAITO"] = [] { return StageKit::make<STAGE_KAITO>(); };
  stages["SUISO"] = [] { return StageKit::make<STAGE_SUISO>(); };
  stages["BRAVE"] = [] { return StageKit::make<STAGE_BRAVE>(); };
  stages["KARIMONO"] = [] { return StageKit::make<STAGE_KARIMONO>(); };
  stages["MUSCLE"] = [] { return StageKit::make<STAGE_MUSCLE>(); };
  stages["BAR"] = [] { return StageKit::make<STAGE_BAR>(); };
}
}  // namespace

// The map is built inside the first call, so a registration made during static initialisation
// already finds it filled. The filling runs once: a game stage that is unregistered later does not
// come back by itself.
std::map<std::string, StageRegistry::Factory>& StageRegistry::table() {
  static std::map<std::string, Factory> stages = [] {
    std::map<std::string, Factory> t;
    registerGameStages(t);
    return t;
  }();
  return stages;
}

// An empty tag or empty function is ignored, so create can call whatever it finds. A tag already
// present is overwritten: registering "BAR" again replaces the game's own entry.
void StageRegistry::registerStage(const std::string& tag, Factory make) {
  if (tag.empty() || !make) return;
  table()[tag] = std::move(make);
}

void StageRegistry::unregisterStage(const std::string& tag) { table().erase(tag); }

// True means that a factory exists, not that it succeeds: create still returns nullptr for a stage
// whose art lacks a clip.
bool StageRegistry::has(const std::string& tag) { return table().count(tag) > 0; }

// The order is the map's key order, not play order: "BAR" comes first although it is registered
// last.
std::vector<std::string> StageRegistry::tags() {
  std::vector<std::string> out;
  for (auto& [tag, _] : table()) out.push_back(tag);
  return out;
}

std::shared_ptr<STAGE_BASE> StageRegistry::create(const std::string& tag) {
  // Uses find because operator[] would insert an empty factory for an unknown tag, and has would
  // then report it.
  auto it = table().find(tag);
  if (it == table().end()) return nullptr;
  return it->second();
}
