// The profile page: the shown player's avatar with its level frame, name, level and experience,
// player power, clan, statistics and answer powers. The own profile adds the soldier skin panel
// (browse, buy, pick) and, in a clan, the button to leave it; another player's profile shows the
// guest panel with that player's castle and soldier, the friendship actions and the clan actions
// that the viewer's rank allows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "profile2/Profile2Page.h"
#include "runtime/loop/Loop.h"

namespace uibase {
class CastleMov;
class SoldierMov;
class VuzoButton;
}  // namespace uibase

namespace profile2 {

class ProfilePage : public Profile2Page {
 public:
  static constexpr int ROWS = 5;
  static constexpr const char* COLOURS = "RGY";
  static constexpr double EMPTY_BAR = 0.01;
  static constexpr int64_t COUNTDOWN_MS = 1000;

  /// Drawn since the window last marked the page for redrawing.
  bool started = false;
  /// The record shown.
  rt::Value userdata = nullptr;

  void Start(rt::Value* userdata) override;
  void Destroy() override;

  void Draw(const rt::Value& record);
  void DrawGuestPanel();
  void SetButtonsState(bool enabled);
  void UpdateSoldiers();
  /// Shows the avatar of the shown player again (the own record changed).
  void RedrawAvatar();
  void OnPrevNextClick(int step);
  void OnBuyClick();
  void HandleBuyResult(int result);

  /// The guest button of row `row` (1 to 5) in colour R, G or Y.
  std::shared_ptr<uibase::VuzoButton> GuestButton(int row, char colour) const;

 private:
  bool Own() const;
  void SetUpArrows();
  void DrawExperience(double points, double start, double next, bool known);
  void DrawClan();
  void DrawStatistics();
  void DrawFriendRows();
  void DrawClanRows();
  using Action = std::function<void()>;
  void SetRow(int row, char colour, const char* caption, const char* icon, Action action, bool clan = false);
  void FriendAction(void (*operation)(const rt::Value&, std::function<void()>));
  void AskCancelFriendship();
  void ImmediateClanCommand(rt::Value command);
  void ConfirmedClanCommand(const std::string& cmd, const std::string& msgid);
  void UpdateSoldier(uibase::SoldierMov& clip, int colour, bool large);
  void UpdateBuyCaption();
  int ShownSkin() const;

  rt::Timer countdown_;
  bool arrows_set_ = false;
};

}  // namespace profile2
