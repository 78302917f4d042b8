#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

class ItemMC;

// Announces an item the stage has just given: the item's picture and its sound. When its
// close animation has ended it tells the stage which item it showed.
class ItemGetPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "ItemGetPop";

  ItemGetPop();

  // `tag` is the stage tag, `no` the item number.
  void _open(const std::string& tag, int no);
  bool _loop() override { return stat != 0; }
  // The close callback, given the item number shown.
  void setItemCallBack(std::function<void(int)> fn) { itemCallBack = std::move(fn); }
  void frameEnd() override;
  void _remove() override;

  int getItemNo() const { return itemNo; }
  const std::shared_ptr<ItemMC>& icon() const { return itemMC; }

 private:
  int itemNo = 0;
  std::shared_ptr<rt::Container> dialogMC;
  std::shared_ptr<ItemMC> itemMC;
  std::function<void(int)> itemCallBack;
};
