#include "uibase/dialogs/CloseCountdown.h"

#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

void CloseCountdown::Start(std::shared_ptr<VuzoButton> button, int64_t count, std::function<void()> close) {
  button_ = std::move(button);
  close_ = std::move(close);
  count_ = count;
  if (count_ <= 0) return SetUp();
  button_->SetEnabled(false);
  button_->SetCaption(DialogText::Countdown(count_));
  // The timer dies with this object, so its callback never outlives the dialog that holds it.
  timer_ = rt::Loop::Current().Every(TICK_MS, [this] { Tick(); });
}

void CloseCountdown::Tick() {
  button_->SetCaption(DialogText::Countdown(count_));
  if (--count_ >= 0) return;
  timer_.Cancel();
  SetUp();  // the count 0 of the last tick is replaced at once
}

void CloseCountdown::SetUp() {
  button_->SetLang("close");
  button_->SetEnabled(true);
  button_->AddEventClick([close = close_](syscode::TouchEvent&) { close(); });
}

}  // namespace uibase
