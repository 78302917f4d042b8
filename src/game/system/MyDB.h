#pragma once
#include <memory>
#include <string>

class MySqlLite;
class OutsideRequest;

// Tells the maker's portal that the app was installed, and later that it was started on a
// new local calendar day. Only a delivered ping marks the store, so a lost one is sent again
// at the next start.
class MyDB {
 public:
  MyDB();
  ~MyDB();

  // Once per run, near the end of start-up. The store argument is the root's store (the
  // root's store helpers are used, so a missing store simply reads as a first run).
  void _install(MySqlLite* so);

  int install_chu = 0;
  // The local date label "YYYY-MM-DD" of a wall-clock time.
  static std::string dateLabel(double wallSeconds);

 private:
  void onAnswer();

  std::unique_ptr<OutsideRequest> request_;
};
