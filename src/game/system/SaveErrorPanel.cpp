#include "game/system/SaveErrorPanel.h"

#include "runtime/pointer_event.h"

SaveErrorPanel::SaveErrorPanel()
    : backdrop_(std::make_shared<rt::Shape>()),
      messageField_(std::make_shared<rt::TextField>()),
      button_(std::make_shared<rt::Container>()),
      buttonShape_(std::make_shared<rt::Shape>()),
      buttonField_(std::make_shared<rt::TextField>()) {
  setName("saveErrorPanel");
  messageField_->setPosition(50, 50);
  messageField_->setFieldWidth(540);
  messageField_->setWordWrap(true);
  messageField_->setSize(kTextSize);
  // The texts belong to the panel; touches on them go to the backdrop or the button.
  messageField_->setMouseEnabled(false);
  buttonField_->setSize(kTextSize);
  buttonField_->setPosition(10, 10);
  button_->setName("restoreButton");
  button_->addChild(buttonShape_);
  button_->addChild(buttonField_);
  button_->setVisible(false);
  addChild(backdrop_);
  addChild(messageField_);
  addChild(button_);
}

std::string SaveErrorPanel::plainText(const std::string& richText) {
  std::string out;
  out.reserve(richText.size());
  for (std::size_t i = 0; i < richText.size();) {
    if (richText.compare(i, 4, "<br>") == 0) {
      out += '\n';
      i += 4;
    } else if (richText[i] == '\t') {
      out += "    ";  // drawn as blank space, as the message's tab stop would be
      ++i;
    } else {
      out += richText[i++];
    }
  }
  return out;
}

void SaveErrorPanel::show(const std::string& message, const std::string& buttonText,
                          std::function<void()> action, double width, double height) {
  detachAction();
  message_ = message;
  buttonText_ = buttonText;

  backdrop_->clear();
  backdrop_->fillRect({0, 0, width, height}, kBackdropColor);

  messageField_->setText(plainText(message));
  double messageBottom = messageField_->y() + messageField_->textHeight() + 20;

  if (buttonText.empty()) {
    button_->setVisible(false);
    return;
  }
  buttonField_->setText(buttonText);
  // The field is as wide as its text, so it lays out on one line.
  buttonField_->setFieldWidth(buttonField_->textWidth() + 1);
  double bw = buttonField_->textWidth() + 20, bh = buttonField_->textHeight() + 20;
  buttonShape_->clear();
  buttonShape_->fillRect({0, 0, bw, bh}, kButtonColor);
  button_->setPosition(100, messageBottom);
  button_->setVisible(true);
  action_ = std::move(action);
  if (!listening_) {
    listening_ = true;
    button_->addPointerListener(rt::PointerEventType::Release, [this](const rt::PointerEvent&) { tapButton(); });
  }
}

void SaveErrorPanel::tapButton() {
  if (!button_->visible() || !action_) return;
  // The action may show another panel, which detaches this very action: run a copy.
  auto action = action_;
  action();
}
