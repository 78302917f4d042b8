#include "game/system/MyClickManager.h"

#include <algorithm>
#include <cmath>

#include "game/main/Main.h"
#include "game/system/IFScene.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

MyClickManager::MyClickManager(double common) : commonDownMeido(common) { subscribeFrames(); }

MyClickManager::~MyClickManager() {
  // Our listeners and frame handler refer to this registry; objects may outlive it.
  for (auto& rec : myClickArr) endListening(*rec);
  if (frames_ && frameHandler_) frames_->removeHandler(frameHandler_);
}

void MyClickManager::subscribeFrames() {
  if (frameHandler_) return;
  auto* rt = runtime();
  if (!rt) return;
  frames_ = &rt->frames();
  frameHandler_ = frames_->addHandler([this] { onFrame(); });
}

void MyClickManager::onFrame() {
  std::vector<std::shared_ptr<MyClick>> running;
  for (auto& rec : myClickArr)
    if (rec->moveDriver) running.push_back(rec);
  // A drag handler may change the registry; the driver flag is checked again for each.
  for (auto& rec : running)
    if (rec->moveDriver) move_loop(rec);
}

rt::Runtime* MyClickManager::runtime() {
  Main* main = Main::getInstance();
  return main ? &main->runtime() : nullptr;
}

void MyClickManager::purgeDead() {
  // A record whose object was thrown away without being unregistered is dropped here, so
  // nothing ever reaches the dead object (nor a new one that happens to reuse its address).
  auto dead = std::remove_if(myClickArr.begin(), myClickArr.end(), [this](const std::shared_ptr<MyClick>& r) {
    if (!r->dead()) return false;
    stopDriver(*r);
    r->clearFuncs();
    return true;
  });
  myClickArr.erase(dead, myClickArr.end());
}

std::shared_ptr<MyClick> MyClickManager::recordOf(Target obj) {
  if (!obj.p) return nullptr;
  for (auto& r : myClickArr)
    if (r->isFor(obj.p)) return r;
  return nullptr;
}

std::shared_ptr<MyClick> MyClickManager::findOrCreate(rt::DisplayObject* o) {
  if (!o) return nullptr;
  purgeDead();
  if (auto r = recordOf(o)) return r;
  auto owned = o->weak_from_this().lock();
  if (!owned) {
    rt::logMessage("touch registration of " + o->debugName() +
                   " ignored: the object is not owned yet (register it after it is made)");
    return nullptr;
  }
  auto rec = std::make_shared<MyClick>(owned);
  // The root and the scenes keep their look when pressed.
  rec->meido_change_ng = dynamic_cast<Main*>(o) != nullptr || dynamic_cast<IFScene*>(o) != nullptr;
  myClickArr.push_back(rec);
  return rec;
}

void MyClickManager::listen(const std::shared_ptr<MyClick>& rec) {
  if (!rec->listenerIds.empty()) return;
  auto obj = rec->obj.lock();
  if (!obj) return;
  std::weak_ptr<MyClick> w = rec;
  rec->listenerIds.push_back(obj->addPointerListener(rt::PointerEventType::Press, [this, w](const rt::PointerEvent& e) {
    if (auto r = w.lock()) onPress(r, e);
  }));
  rec->listenerIds.push_back(obj->addPointerListener(rt::PointerEventType::Release, [this, w](const rt::PointerEvent& e) {
    if (auto r = w.lock()) onRelease(r, e);
  }));
  rec->listenerIds.push_back(obj->addPointerListener(rt::PointerEventType::RollOut, [this, w](const rt::PointerEvent& e) {
    if (auto r = w.lock()) onRollOut(r, e);
  }));
}

void MyClickManager::endListening(MyClick& rec) {
  if (auto obj = rec.obj.lock())
    for (auto id : rec.listenerIds) obj->removePointerListener(id);
  rec.listenerIds.clear();
}

void MyClickManager::stopDriver(MyClick& rec) { rec.moveDriver = false; }

void MyClickManager::emptyRecord(MyClick& rec) {
  rec.clearFuncs();
  endListening(rec);
  stopDriver(rec);
}

// --- registration

void MyClickManager::addPressOrClick(Target obj, Handler press, Handler click) {
  auto rec = findOrCreate(obj.p);
  if (!rec) return;
  rec->meido = commonDownMeido;
  // Press and click share one gate: the first registration keeps both slots.
  if (!rec->hasPressOrClick()) {
    rec->setFunc1(std::move(press));
    rec->setFunc2(std::move(click));
  }
  listen(rec);
}

void MyClickManager::addEventListener(Target obj, Handler click) { addPressOrClick(obj, nullptr, std::move(click)); }

void MyClickManager::addEventListenerDown(Target obj, Handler press) { addPressOrClick(obj, std::move(press), nullptr); }

void MyClickManager::addEventListenerDownUp(Target obj, Handler press, Handler click) {
  addPressOrClick(obj, std::move(press), std::move(click));
}

void MyClickManager::addEventListenerMove(Target obj, Handler drag) {
  auto rec = findOrCreate(obj.p);
  if (!rec) return;
  if (!rec->func3) rec->setFunc3(std::move(drag));
  rec->meido_change_ng = true;
  listen(rec);
}

void MyClickManager::addEventListenerOut(Target obj, Handler rollOut) {
  auto rec = findOrCreate(obj.p);
  if (!rec) return;
  if (!rec->func4) rec->setFunc4(std::move(rollOut));
  listen(rec);
}

void MyClickManager::setDownMeido(Target obj, double meido) {
  purgeDead();
  if (auto rec = recordOf(obj)) rec->meido = meido;
}

void MyClickManager::setKey(Target obj, int key) {
  if (auto rec = findOrCreate(obj.p)) rec->key = key;
}

void MyClickManager::setKeySUB(Target obj, int key) {
  if (auto rec = findOrCreate(obj.p)) rec->key_sub = key;
}

int MyClickManager::getKey(const rt::PointerEvent& e) {
  purgeDead();
  auto t = e.target.lock();
  auto rec = recordOf(t.get());
  return rec ? rec->key : 0;
}

int MyClickManager::getKeySUB(const rt::PointerEvent& e) {
  purgeDead();
  auto t = e.target.lock();
  auto rec = recordOf(t.get());
  return rec ? rec->key_sub : 0;
}

void MyClickManager::removeEventListener(Target obj) {
  purgeDead();
  for (auto it = myClickArr.begin(); it != myClickArr.end(); ++it) {
    if ((*it)->isFor(obj.p)) {
      auto rec = *it;
      myClickArr.erase(it);
      emptyRecord(*rec);
      return;
    }
  }
}

void MyClickManager::removeEventListenerAll(Target container) {
  purgeDead();
  rt::DisplayObject* c = container.p;
  if (!c) return;
  // The container's own record goes quiet but stays, with its keys.
  if (auto own = recordOf(c)) emptyRecord(*own);
  std::vector<std::shared_ptr<MyClick>> kept;
  kept.reserve(myClickArr.size());
  for (auto& rec : myClickArr) {
    auto o = rec->obj.lock();
    bool inside = false;
    // Only what hangs under the container now; records of objects detached before stay.
    for (auto* p = o ? o->parent() : nullptr; p; p = p->parent())
      if (p == c) {
        inside = true;
        break;
      }
    if (inside) emptyRecord(*rec);
    else kept.push_back(rec);
  }
  myClickArr = std::move(kept);
}

void MyClickManager::moveTimerStopAll() {
  for (auto& rec : myClickArr) stopDriver(*rec);
}

// --- events

void MyClickManager::defer(const MyClick& rec, const Handler& fn, const rt::PointerEvent& e) {
  auto* rt = runtime();
  if (!rt || !fn) return;
  // The handler as it stands now runs 1 ms later, even if the registration goes in between;
  // but never for an object that was thrown away in the meantime.
  rt->timers().setTimeout(1, [fn, e, alive = rec.obj] {
    if (alive.expired()) return;
    fn(e);
  });
}

void MyClickManager::onPress(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e) {
  auto* rt = runtime();
  if (rec->func3 && rt) {
    subscribeFrames();
    rec->moveDriver = true;
    rec->back_e = e;
    rec->back_eX = int(std::trunc(rt->pointer().x()));
    rec->back_eY = int(std::trunc(rt->pointer().y()));
  }
  rec->down_flg = 1;
  meidoChange(*rec, rec->meido);
  if (rec->func1) defer(*rec, rec->func1, e);
}

void MyClickManager::onRelease(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e) {
  stopDriver(*rec);
  if (rec->down_flg == 0) return;  // released here without a press here
  rec->down_flg = 0;
  meidoChange(*rec, rec->defMeido);
  if (rec->func2) defer(*rec, rec->func2, e);
}

void MyClickManager::onRollOut(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e) {
  stopDriver(*rec);
  if (rec->down_flg == 0) return;
  rec->down_flg = 0;  // the press is cancelled: coming back and releasing makes no click
  if (!rec->hasPressOrClick()) return;
  meidoChange(*rec, rec->defMeido);
  if (rec->func4) defer(*rec, rec->func4, e);
}

void MyClickManager::move_loop(const std::shared_ptr<MyClick>& rec) {
  if (rec->down_flg == 0 || !rec->func3) return;
  auto obj = rec->obj.lock();
  auto* rt = runtime();
  if (!obj || !obj->isAttached() || !rt) return;
  double px = rt->pointer().x(), py = rt->pointer().y();
  // Compared with the press point, not with the last frame: a pointer held still away from
  // it keeps calling.
  if (px == double(rec->back_eX) && py == double(rec->back_eY)) return;
  rec->back_e.moveTo(px, py);
  Handler fn = rec->func3;
  fn(rec->back_e);
}

void MyClickManager::meidoChange(MyClick& rec, double b) {
  if (rec.meido_change_ng) return;
  auto obj = rec.obj.lock();
  if (!obj || obj->alpha() == 0) return;
  rt::ColorTransform ct;
  ct.alphaMult = obj->colorTransform().alphaMult;
  double mult = b < 0 ? 1 + b : 1 - b;
  double offset = b < 0 ? 0 : 255 * b;
  ct.redMult = ct.greenMult = ct.blueMult = mult;
  ct.redOffset = ct.greenOffset = ct.blueOffset = offset;
  obj->setColorTransform(ct);
}
