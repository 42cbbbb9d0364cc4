// The list of the newer chat family. Beside the scheme it shares with the older family it hides
// and reveals single lines (telling the server with `HIDEMSG` where `allow_hide` says so), gives
// application lines a manage button and friendly-game invitations a join button, and draws
// system, event and invitation lines on a background and text field of their own.
//
// Its rows carry `TEXT` and `SYSTEXT` (each holding a field `FIELD`), `AVATAR`, `MANAGE`, and
// where the layout has them `DAY` (with `FIELD`), the backgrounds `BG` and `SYSBG` (frame 1 up to
// two text lines, frame 2 taller; each may hold a `DOT`), `AVATARFRAME` and `BTNHIDE` (holding
// `BTN`, frame 1 for a hidden text, frame 2 for a shown one).
#pragma once

#include <memory>
#include <string>

#include "syscode/chat/ChatBuffer.h"
#include "syscode/chat/VuzoChatMessage.h"
#include "syscode/util/Util.h"

namespace syscode {

class VuzoChatMessageBuffer : public ChatBuffer, public std::enable_shared_from_this<VuzoChatMessageBuffer> {
 public:
  static constexpr int DEFAULT_ROWS = 10;
  static constexpr double SHORT_HEIGHT = 42;
  /// A short line first measured by a drawing.
  static constexpr double SHORT_HEIGHT_AT_DRAW = 40;
  static constexpr double TALL_HEIGHT = 80;
  /// Lines of more text lines than this are tall.
  static constexpr double SHORT_LINE_LIMIT = 2;
  /// The manage and join buttons stand this far above the bottom of their line.
  static constexpr double BUTTON_MARGIN = 15;
  static constexpr const char* GAMETAGSPROCESSED = "GAMETAGSPROCESSED";
  static constexpr const char* FRIENDLY_WINDOW = "friendlygame.FriendlyGame";

  VuzoChatMessageBuffer() : ChatBuffer(DEFAULT_ROWS) {}
  ~VuzoChatMessageBuffer() override;

  /// Hiding a line also tells the server.
  bool allow_hide = true;
  /// The code of the friendly game being joined; "" for a join without code.
  std::string fgcode = "0000";

  std::shared_ptr<VuzoChatMessage> AddChatMessage(const rt::Value& tag, rt::Container* prototype = nullptr);
  VuzoChatMessage& Line(size_t index) const { return static_cast<VuzoChatMessage&>(*allmsg.at(index)); }
  /// Marks hidden every line whose id is the record's `UUID`; the owner draws again with refresh.
  void HideChatMessage(const rt::Value& tag);
  /// Starts joining a friendly game: with a code (empty for none), after the waiting hall of the
  /// game rooms has been entered and the game module has processed its next tags.
  void StartJoin(const std::string& code);
  /// Called once the game module has processed the tags that follow the change of hall.
  void OnGameTagsProcessed();

 protected:
  std::shared_ptr<ChatLine> MakeLine(const rt::Value& tag) override;
  bool TakesDayRow(const rt::Value& tag) const override;
  void MeasureAdded(ChatLine& line, rt::Container& prototype) override;
  void MeasureAtDraw(ChatLine& line, rt::Container* prototype) override;
  void DrawRow(rt::Clip& row, ChatLine& line) override;
  void ResetRow(rt::Clip& row) override;

 private:
  void DrawHideButton(rt::Clip& row, VuzoChatMessage& line);
  void DrawDayRow(rt::Clip& row, const VuzoChatMessage& line);
  void DrawManage(rt::Clip& row, const VuzoChatMessage& line);
  void DrawAvatar(rt::Clip& row, const VuzoChatMessage& line);
  void OnEnterResult(int result);
  void StopListening();

  rt::ScopedConnection listener_;
};

}  // namespace syscode
