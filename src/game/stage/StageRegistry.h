#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/stage/STAGE_BASE.h"
#include "runtime/library.h"

// Which class plays which stage tag. The play scene asks it for the stage of the stage
// table's tag; a tag nobody registered has no stage (the scene then goes back to the stage
// select). Classes are never looked up by a name taken from the data files.
class StageRegistry {
 public:
  using Factory = std::function<std::shared_ptr<STAGE_BASE>()>;

  StageRegistry() = delete;

  static void registerStage(const std::string& tag, Factory make);
  // The class T plays `tag`; its art is the library symbol "STAGE_<tag>" when there is one.
  template <class T>
  static void registerStage(const std::string& tag) {
    registerStage(tag, factory<T>(tag));
  }
  template <class T>
  static Factory factory(const std::string& tag) {
    return [tag]() -> std::shared_ptr<STAGE_BASE> {
      std::string symbol = "STAGE_" + tag;
      Main* main = Main::getInstance();
      if (main && main->runtime().library().hasSymbol(symbol)) {
        auto& lib = main->runtime().library();
        lib.registerClass<T>(symbol);
        return lib.createAs<STAGE_BASE>(symbol);
      }
      return std::make_shared<T>();
    };
  }
  static void unregisterStage(const std::string& tag);
  static bool has(const std::string& tag);
  // Every tag a class plays, in name order.
  static std::vector<std::string> tags();
  // A new stage for the tag, or nullptr when no class plays it.
  static std::shared_ptr<STAGE_BASE> create(const std::string& tag);

 private:
  static std::map<std::string, Factory>& table();
};
