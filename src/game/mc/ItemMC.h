#pragma once
#include <memory>
#include <string>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/library.h"

class Main;

// One item shown as a centred picture: each slot of the item bar, the copy that follows the
// finger during a drag, the icon of the item-got popup, and what a stage's drop test gets.
class ItemMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "ItemMC";

  ItemMC();
  ~ItemMC() override;

  // Makes an icon and starts listening for touches on it (the touch registry needs the
  // shared owner, so this cannot happen in the constructor). The library makes its
  // placed slots through this too (registerSymbol).
  static std::shared_ptr<ItemMC> create();
  static void registerSymbol(rt::Library& library);
  void listenForTouch();

  // Shows the item whose library picture is `tag` ("ITEM_BMP_<stage>_<n>"); `listNo` is the
  // bar slot a dragged copy came from.
  void _start(const std::string& tag, int listNo = 0);
  void _close();
  int getStat() const { return stat; }
  void _remove();

  // The picture shown (never null; empty when there is none).
  const std::shared_ptr<rt::Bitmap>& picture() const { return itemBmp; }
  // The item number: the last character of the tag, 0 when it is not a digit.
  int itemNo() const;

  std::string itemTag;
  int touchFlg = 0;
  int itemListNo = 0;

 private:
  void setPicture(const std::string& name);

  Main* main = nullptr;
  int stat = 0;
  std::shared_ptr<rt::Bitmap> itemBmp;
  bool listening_ = false;
};
