#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/container.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"

// The save store's full-screen failure panel: an opaque backdrop over the visible area, a
// message, and an optional button. Once shown it stays until the app ends; it swallows every
// touch on the area it covers.
class SaveErrorPanel : public rt::Container {
 public:
  static constexpr std::uint32_t kBackdropColor = 0xFAFAD2FF;
  static constexpr std::uint32_t kButtonColor = 0x66CCFFFF;
  static constexpr double kTextSize = 24;

  SaveErrorPanel();

  // Lays the panel out for a visible area of width x height with the message (rich text in
  // which "<br>" breaks the line) and, when buttonText is not empty, the button whose tap
  // runs `action`. Replaces what an earlier call showed; the earlier action is detached.
  void show(const std::string& message, const std::string& buttonText, std::function<void()> action,
            double width, double height);
  void detachAction() { action_ = nullptr; }

  const std::string& message() const { return message_; }
  const std::string& buttonText() const { return buttonText_; }
  bool hasButton() const { return button_->visible(); }
  bool hasAction() const { return bool(action_); }
  // What a tap on the button does.
  void tapButton();

  const std::shared_ptr<rt::Shape>& backdrop() const { return backdrop_; }
  const std::shared_ptr<rt::TextField>& messageField() const { return messageField_; }
  const std::shared_ptr<rt::Container>& button() const { return button_; }
  const std::shared_ptr<rt::TextField>& buttonField() const { return buttonField_; }

  // The shown text: "<br>" breaks the line, a tab becomes blank space.
  static std::string plainText(const std::string& richText);

 private:
  std::shared_ptr<rt::Shape> backdrop_;
  std::shared_ptr<rt::TextField> messageField_;
  std::shared_ptr<rt::Container> button_;
  std::shared_ptr<rt::Shape> buttonShape_;
  std::shared_ptr<rt::TextField> buttonField_;
  std::function<void()> action_;
  std::string message_;
  std::string buttonText_;
  bool listening_ = false;
};
