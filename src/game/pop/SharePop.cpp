/*
 * Shares a stage, a result or a sticker as text with a picture. Each subject is filled in twice:
 * index 0 is the part seen in the dialog, index 1 its twin inside the hidden satueiSetMC, from
 * which the picture is drawn. The order is _open, which hides whatever was shown before, then one
 * of the setters, which also builds shareStr. A share press in _loop draws the picture at that
 * moment and hands it over with the text.
 */
#include "game/pop/SharePop.h"

#include <cmath>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/SelectWakuBaseMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyShare.h"
#include "runtime/asset_needs.h"
#include "runtime/renderer.h"
#include "runtime/text_field.h"

namespace {
// The sticker card and its parts are listed twice, once for the dialog and once for the set that
// is drawn; setSticker fills both alike.
const rt::AssetNeeds kNeeds{{
    .symbol = SharePop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._shareBtn", "_dialogMC._closeBtn", "_dialogMC._shareTxt", "_dialogMC._stageMC",
              "_dialogMC._stickerMC", "_dialogMC._stickerMC._hikariMC", "_dialogMC._stickerMC._stickerMC",
              "_dialogMC._stickerMC._noTxt", "_dialogMC._stickerMC._nameTxt", "_dialogMC._stickerMC._sitaziMC",
              "_dialogMC._satueiSetMC", "_dialogMC._satueiSetMC._stageWasuTxt",
              "_dialogMC._satueiSetMC._stageNameTxt", "_dialogMC._satueiSetMC._stageMC",
              "_dialogMC._satueiSetMC._stickerMC", "_dialogMC._satueiSetMC._stickerMC._hikariMC",
              "_dialogMC._satueiSetMC._stickerMC._stickerMC", "_dialogMC._satueiSetMC._stickerMC._noTxt",
              "_dialogMC._satueiSetMC._stickerMC._nameTxt", "_dialogMC._satueiSetMC._stickerMC._sitaziMC"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "SharePop",
}};

// A missing clip or field is passed over, so incomplete art loses only that text.
void setText(const std::shared_ptr<rt::Clip>& c, const char* path, const std::string& text) {
  if (!c) return;
  if (auto t = c->find<rt::TextField>(path)) t->setText(text);
}
}  // namespace

SharePop::SharePop() {
  setVisible(false);
  dialogMC = find<rt::Clip>("_dialogMC");
  shareBtn = findPath("_dialogMC._shareBtn");
  satueiSetMC = find<rt::Clip>("_dialogMC._satueiSetMC");
  stageMCs[0] = find<SelectWakuBaseMC>("_dialogMC._stageMC");
  stickerMCs[0] = find<rt::Clip>("_dialogMC._stickerMC");
  if (satueiSetMC) {
    // Looked up from within the set, so these are the twins of the dialog's parts and not the same
    // clips.
    stageMCs[1] = satueiSetMC->find<SelectWakuBaseMC>("_stageMC");
    stickerMCs[1] = satueiSetMC->find<rt::Clip>("_stickerMC");
  }
  // The stage frames wait hidden, held on their first frame, until a subject binds them.
  for (auto& f : stageMCs)
    if (f) {
      Tutility::_stopAllMovieClips(f);
      f->setVisible(false);
    }
  shareUrl = appLink();
  if (shareBtn && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(shareBtn, latch(BTN_SHARE), 0.9);
  for (int i = 0; i < 2; ++i) initCard(i);
  if (satueiSetMC) {
    // The set is never seen on the screen; makeShareCard draws it in spite of this flag.
    satueiSetMC->setVisible(false);
    for (const char* t : {"_stageWasuTxt", "_stageNameTxt"})
      if (auto p = satueiSetMC->findPath(t)) p->setVisible(false);
    Tutility::toEnabled(satueiSetMC, false);
  }
  addCloseButton(findPath("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

// Puts one lasting bitmap into the card's holder, so that fillCard later only has to swap its
// data.
void SharePop::initCard(int i) {
  auto& c = stickerMCs[std::size_t(i)];
  if (!c) return;
  if (auto h = c->find<rt::Clip>("_hikariMC")) {
    h->setVisible(false);
    Tutility::_stopAllMovieClips(h);
  }
  if (auto holder = c->find<rt::Clip>("_stickerMC")) {
    holder->removeChildren();
    cards[std::size_t(i)].picture = std::make_shared<rt::Bitmap>();
    holder->addChild(cards[std::size_t(i)].picture);
  }
  // Must follow the creation of the picture, since fillCard returns early without one. Sticker 1
  // only fills the place until setSticker names another.
  fillCard(i, 1);
  for (const char* t : {"_noTxt", "_nameTxt"})
    if (auto f = c->find<rt::TextField>(t)) f->setColor(0xffffffff);
}

// Does nothing when the card or its bitmap is missing. An unknown picture becomes an empty bitmap,
// which also wipes the sticker shown before.
void SharePop::fillCard(int i, int s) {
  auto& c = stickerMCs[std::size_t(i)];
  auto& pic = cards[std::size_t(i)].picture;
  if (!c || !pic) return;
  rt::BitmapDataPtr data = main && main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(s) : nullptr;
  if (!data) data = std::make_shared<rt::BitmapData>(0, 0);
  pic->setBitmapData(data);
  // Set again for each sticker because sizes may differ: 100 by 60 goes to -50, -30 and so stays
  // centred on the holder.
  pic->setPosition(-data->width() / 2.0, -data->height() / 2.0);
}

// Without Main the host part is empty and the path falls back to "pm-" and the app prefix; lines
// leaves the link out in that case.
std::string SharePop::appLink() {
  Main* m = Main::getInstance();
  return "http://" + (m ? m->domain : std::string()) + "/" + (m ? m->push_app_id : "pm-" + Main::appPrefix);
}

// Gives three lines: the subject, the link and the app's name as a hashtag. Without a host there
// are two.
std::string SharePop::lines(const std::string& first) {
  Main* m = Main::getInstance();
  // Without a portal host there is no page to link to: the link line is left out.
  std::string link = m && !m->domain.empty() ? "アプリ→" + appLink() + "\n" : "";
  return first + "\n" + link + "#" + (m ? m->appName : std::string());
}

// Stage 3 gives a first line of "第3話 - " and the stage's name; without tables the name is left
// empty.
std::string SharePop::stageText(int n) {
  Main* m = Main::getInstance();
  std::string title = m && m->_tables ? m->_tables->getStageName(n) : "";
  return lines("第" + std::to_string(n) + "話 - " + title);
}

// The stage line with the kind of ending added. The ending's number is not used, so all bad
// endings of a stage share one text.
std::string SharePop::resultText(int n, const std::string& endTag) {
  Main* m = Main::getInstance();
  std::string title = m && m->_tables ? m->_tables->getStageName(n) : "";
  std::string kind = Tables::endingKind(endTag);
  // Every ending that is not a clear is a zanpo, as the result screen shows it.
  std::string name = kind == "CLEAR" ? "クリア" : "ザンポ";
  return lines("第" + std::to_string(n) + "話 - " + title + " " + name);
}

std::string SharePop::stickerText(int s) {
  Main* m = Main::getInstance();
  std::string title = m && m->_tables ? m->_tables->getStickerName(s) : "";
  return lines(Pro::hoseiStickerNo(s) + " - " + title);
}

// Call it before the setter, not after: it hides the frames and cards the setter has just shown.
// It also keeps a sticker from staying up when a stage is shared next.
void SharePop::_open() {
  openCommon();
  for (auto& f : stageMCs)
    if (f) f->setVisible(false);
  for (auto& c : stickerMCs)
    if (c) c->setVisible(false);
  if (satueiSetMC)
    for (const char* t : {"_stageWasuTxt", "_stageNameTxt"})
      if (auto p = satueiSetMC->findPath(t)) p->setVisible(false);
}

// Updates the dialog and the set together, so the picture matches what the player sees. Only this
// setter shows the set's number and name fields.
void SharePop::setStage(int n) {
  if (auto& f = stageMCs[0]) {
    f->setVisible(true);
    f->changeStage(n);
  }
  shareStr = stageText(n);
  setText(dialogMC, "_shareTxt", shareStr);
  if (auto& f = stageMCs[1]) {
    f->setVisible(true);
    f->changeStage(n);
  }
  if (satueiSetMC) {
    if (auto t = satueiSetMC->find<rt::TextField>("_stageWasuTxt")) {
      t->setVisible(true);
      t->setText("第" + std::to_string(n) + "話");
    }
    if (auto t = satueiSetMC->find<rt::TextField>("_stageNameTxt")) {
      t->setVisible(true);
      t->setText(main && main->_tables ? main->_tables->getStageName(n) : "");
    }
  }
  if (main) main->runtime().trace().event("share_pop.set", {{"subject", "stage"}, {"n", std::to_string(n)}});
}

// Leaves the set's number and name fields hidden as _open left them, so a result's picture carries
// the stage frame without those two texts.
void SharePop::setResult(int n, const std::string& endTag) {
  for (auto& f : stageMCs)
    if (f) {
      f->setVisible(true);
      f->changeStage(n);
    }
  shareStr = resultText(n, endTag);
  setText(dialogMC, "_shareTxt", shareStr);
  if (main)
    main->runtime().trace().event("share_pop.set",
                                  {{"subject", "result"}, {"n", std::to_string(n)}, {"tag", endTag}});
}

// Fills the dialog's card and the set's card alike; a missing one is skipped.
void SharePop::setSticker(int n) {
  Tables* t = main ? main->_tables.get() : nullptr;
  int rarity = t ? t->getStickerRarity(n) : 1;
  for (int i = 0; i < 2; ++i) {
    auto& c = stickerMCs[std::size_t(i)];
    if (!c) continue;
    c->setVisible(true);
    fillCard(i, n);
    setText(c, "_noTxt", Pro::hoseiStickerNo(n));
    setText(c, "_nameTxt", t ? t->getStickerName(n) : "");
    // Rarity picks the backing's frame within what the art has: 4 on a clip of three frames shows
    // frame 3.
    if (auto s = c->find<rt::Clip>("_sitaziMC")) s->gotoAndStop(std::clamp(rarity, 1, std::max(1, s->totalFrames())));
    if (auto h = c->find<rt::Clip>("_hikariMC")) {
      h->setVisible(rarity > 1);
      // The glow is started again here because initCard, or an earlier sticker of rarity 1, has
      // stopped it.
      if (rarity > 1)
        Tutility::_playAllMovieClips(h);
      else
        Tutility::_stopAllMovieClips(h);
    }
    // There is one text for both cards, so it is set on the dialog's pass only.
    if (i == 0) {
      shareStr = stickerText(n);
      setText(dialogMC, "_shareTxt", shareStr);
    }
  }
  if (main) main->runtime().trace().event("share_pop.set", {{"subject", "sticker"}, {"n", std::to_string(n)}});
}

// Never returns null: without the set or Main the result is a blank white card, so _loop can read
// its size untested.
rt::BitmapDataPtr SharePop::makeShareCard() const {
  // A height with a fraction is cut down to whole rows: 300.5 gives 300.
  auto card = std::make_shared<rt::BitmapData>(int(CARD_WIDTH), int(std::floor(CARD_HEIGHT)), 0xffffffff);
  if (!satueiSetMC || !main) return card;
  // The set is drawn although it is hidden: its own shown flag is not applied, its hidden
  // parts are skipped. The card area is the picture itself, so it clips the drawing.
  rt::Renderer renderer(&main->runtime().library());
  renderer.setSmoothing(true);  // the card is drawn with smoothing
  // Moves the set's origin to the middle of the card, as its parts are laid out around that point.
  renderer.draw(*satueiSetMC, *card, rt::Matrix::translation(CARD_WIDTH / 2, CARD_HEIGHT / 2));
  return card;
}

// The test for a running animation comes before btnFlg is read, which is what keeps an early press
// for later.
bool SharePop::_loop() {
  // A press during the dialog's own animation waits for it to settle.
  if (stat == 0 || isPlaying()) return false;
  int code = btnFlg;
  btnFlg = 0;
  if (code == BTN_CLOSE) {
    closeCommon();
  } else if (code == BTN_SHARE) {
    // Drawn anew on each press, so it shows the subject set last. The popup stays open after
    // sharing.
    auto card = makeShareCard();
    if (main) main->runtime().trace().event("share_pop.share", {{"w", std::to_string(card->width())}, {"h", std::to_string(card->height())}});
    if (main && main->myShare) main->myShare->shareStrImage(shareStr, card);
  }
  return false;
}

// The listener is removed while main and the button are still there, and each bitmap is taken out
// of its holder before it is dropped. The stage frames get their own _remove before their pointers
// go, and the base class comes last.
void SharePop::_remove() {
  if (shareBtn && main && main->buttonManager) main->buttonManager->removeEventListenerAll(shareBtn);
  shareBtn.reset();
  for (int i = 0; i < 2; ++i) {
    auto& pic = cards[std::size_t(i)].picture;
    if (pic && pic->parent()) pic->parent()->removeChild(pic.get());
    pic.reset();
  }
  for (auto& f : stageMCs)
    if (f) f->_remove();
  for (auto& f : stageMCs) f.reset();
  for (auto& c : stickerMCs) c.reset();
  satueiSetMC.reset();
  dialogMC.reset();
  BasePop::_remove();
}
