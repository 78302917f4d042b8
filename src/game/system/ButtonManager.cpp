#include "game/system/ButtonManager.h"

#include <algorithm>

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

bool same(const std::weak_ptr<rt::DisplayObject>& w, const rt::DisplayObject* o) {
  auto p = w.lock();
  return p && p.get() == o;
}

std::int64_t nowMs() {
  Main* main = Main::getInstance();
  return main ? main->runtime().clock().nowMs() : 0;
}

}  // namespace

void ButtonManager::purgeDead() {
  hits_.erase(std::remove_if(hits_.begin(), hits_.end(),
                             [](const HitRecord& r) { return r.hitArea.expired() || r.buttonMCs.expired(); }),
              hits_.end());
  clips_.erase(std::remove_if(clips_.begin(), clips_.end(), [](const ClipRecord& r) { return r.buttonMC.expired(); }),
               clips_.end());
}

ButtonManager::HitRecord* ButtonManager::hitRecord(const rt::DisplayObject* hit) {
  for (auto& r : hits_)
    if (same(r.hitArea, hit)) return &r;
  return nullptr;
}

ButtonManager::ClipRecord* ButtonManager::clipRecordFor(const rt::DisplayObject* button) {
  for (auto& r : clips_)
    if (same(r.buttonMC, button)) return &r;
  return nullptr;
}

const ButtonManager::ClipRecord* ButtonManager::clipRecord(const rt::DisplayObject* button) const {
  for (auto& r : clips_)
    if (same(r.buttonMC, button)) return &r;
  return nullptr;
}

void ButtonManager::addEventListenerDownUp(Target button, Handler fn, double effectScale, int key) {
  Main* main = Main::getInstance();
  rt::Container* box = button.p ? button.p->asContainer() : nullptr;
  auto owned = button.p ? std::dynamic_pointer_cast<rt::Container>(button.p->weak_from_this().lock()) : nullptr;
  if (!main || !box || !owned || !main->myClickManager) {
    rt::logMessage("button registration ignored: " + std::string(button.p ? button.p->debugName() : "null") +
                   " is not a clip owned by the display tree, or the touch registry is missing");
    return;
  }
  purgeDead();
  auto& registry = *main->myClickManager;

  // 1-2. The hit area: one transparent bitmap the size of the button, centred on its origin,
  // on top of the button's children.
  double w = owned->width(), h = owned->height();
  auto data = main->runtime().library().bitmapData(HIT_BITMAP);
  if (!data) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      rt::logMessage("library bitmap " + HIT_BITMAP + " is missing; buttons use a blank hit area");
    }
    data = std::make_shared<rt::BitmapData>(10, 10, 0x00000000);
  }
  auto bmp = std::make_shared<rt::Bitmap>(data);
  bmp->setWidth(w);
  bmp->setHeight(h);
  bmp->setPosition(-w / 2, -h / 2);
  auto hit = std::make_shared<rt::Clip>();
  hit->setName("hitArea");
  hit->addChild(bmp);
  owned->addChild(hit);

  // 3-4. Touches go to the hit area alone.
  std::weak_ptr<rt::DisplayObject> wh = hit;
  std::weak_ptr<int> alive = alive_;
  registry.addEventListenerDownUp(
      hit,
      [this, wh, alive](const rt::PointerEvent&) {
        if (!alive.expired()) onPress(wh);
      },
      [this, wh, alive](const rt::PointerEvent& e) {
        if (!alive.expired()) onClick(wh, e);
      });
  registry.addEventListenerOut(hit, [this, wh, alive](const rt::PointerEvent&) {
    if (!alive.expired()) onRollOut(wh);
  });
  hit->setMouseChildren(false);

  // 5. The values by hit area and by clip.
  HitRecord r;
  r.hitArea = hit;
  r.buttonMCs = owned;
  r.functions = std::move(fn);
  r.effectScale = effectScale;
  r.stdScaleX = owned->scaleX();
  r.stdScaleY = owned->scaleY();
  hits_.push_back(std::move(r));
  ClipRecord* c = clipRecordFor(owned.get());
  if (!c) {
    clips_.push_back(ClipRecord{});
    c = &clips_.back();
    c->buttonMC = owned;
  }
  c->oldTapTime = nowMs();
  c->oldTapChancelFlg = 0;
  // 6. Back to the default sound, whatever was chosen for this clip before.
  changeSoundEfect(owned);
  // 7.
  if (key != NO_KEY) registry.setKey(hit, key);
}

void ButtonManager::changeSoundEfect(Target button, const std::string& se) {
  if (ClipRecord* c = clipRecordFor(button.p)) c->sounds = se;
}

void ButtonManager::restore(HitRecord& r) {
  auto hit = r.hitArea.lock();
  auto btn = r.buttonMCs.lock();
  if (hit) hit->setScale(1);
  if (btn) {
    btn->setScaleX(r.stdScaleX);
    btn->setScaleY(r.stdScaleY);
  }
  r.pressed = false;
}

ButtonManager::Touched ButtonManager::touched(const std::weak_ptr<rt::DisplayObject>& wh) {
  Touched t;
  t.hit = wh.lock();
  t.r = t.hit ? hitRecord(t.hit.get()) : nullptr;
  if (!t.r) return {};
  t.btn = t.r->buttonMCs.lock();
  t.c = t.btn ? clipRecordFor(t.btn.get()) : nullptr;
  if (!t.c) return {};
  return t;
}

bool ButtonManager::releaseOfDroppedPress(ClipRecord& c) {
  if (!c.oldTapChancelFlg) return false;
  c.oldTapChancelFlg = 0;
  return true;
}

void ButtonManager::onPress(const std::weak_ptr<rt::DisplayObject>& wh) {
  // A press that arrives after the button was forgotten must not shrink it: no release would
  // ever come to bring it back.
  auto [hit, btn, r, c] = touched(wh);
  if (!c) return;
  std::int64_t now = nowMs();
  if (now - c->oldTapTime < DOUBLE_TAP_MS) {
    c->oldTapChancelFlg = 1;
    return;
  }
  double s = r->effectScale;
  if (s != 0) hit->setScale(1 / s);
  btn->setScaleX(r->stdScaleX * s);
  btn->setScaleY(r->stdScaleY * s);
  r->pressed = true;
  c->oldTapTime = now;
}

void ButtonManager::onClick(const std::weak_ptr<rt::DisplayObject>& wh, const rt::PointerEvent& e) {
  auto [hit, btn, r, c] = touched(wh);
  if (!c) return;  // forgotten between the release and this call
  if (releaseOfDroppedPress(*c)) return;
  restore(*r);
  Handler action = r->functions;  // the records may change while the action runs
  std::string sound = c->sounds;
  if (action) action(e);
  // The sound chosen by the time the action has run; a button the action removed keeps the
  // sound it had.
  if (const ClipRecord* after = clipRecord(btn.get())) sound = after->sounds;
  Main* main = Main::getInstance();
  if (main && main->soundMaster && !sound.empty()) main->soundMaster->playSE(sound);
}

void ButtonManager::onRollOut(const std::weak_ptr<rt::DisplayObject>& wh) {
  auto [hit, btn, r, c] = touched(wh);
  if (!c || releaseOfDroppedPress(*c)) return;
  restore(*r);
}

void ButtonManager::removeEventListenerAll(Target clip) {
  Main* main = Main::getInstance();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(clip);
  if (!clip.p) return;
  purgeDead();
  std::vector<const rt::DisplayObject*> forgottenButtons;
  std::vector<HitRecord> kept;
  for (auto& r : hits_) {
    auto hit = r.hitArea.lock();
    if (hit && hit->isInside(clip.p)) {
      // A button taken down mid-press gets its rest scale back: its release will never come,
      // and a later registration would take the shrunk scale as its rest scale.
      if (r.pressed) restore(r);
      if (auto b = r.buttonMCs.lock()) forgottenButtons.push_back(b.get());
    } else {
      kept.push_back(std::move(r));
    }
  }
  hits_ = std::move(kept);
  clips_.erase(std::remove_if(clips_.begin(), clips_.end(),
                              [&](const ClipRecord& c) {
                                auto b = c.buttonMC.lock();
                                return b && std::find(forgottenButtons.begin(), forgottenButtons.end(), b.get()) !=
                                                forgottenButtons.end();
                              }),
               clips_.end());
}
