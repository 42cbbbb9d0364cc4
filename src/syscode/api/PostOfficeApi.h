// What the core and the profile windows may ask of the post office: to put up the bar's item
// for new mail that the game server announced, whose tap opens the post office's inbox; to draw
// its friend tab again after a friendship changed elsewhere; and to load its mail tab again after
// a mail was deleted elsewhere. The post office module provides it once it is registered.
#pragma once

namespace syscode {

class PostOfficeApi {
 public:
  virtual ~PostOfficeApi() = default;

  /// The server announced new mail: the bar shows the unread-mail item that opens the post
  /// office on its inbox.
  virtual void NewMail() = 0;
  /// Draws the shown friend tab again; nothing while the post office is not open or shows mail.
  virtual void OnFriendsChanged() = 0;
  /// Loads the shown mail tab again from its top; nothing while the post office is not open or
  /// shows a friend tab.
  virtual void UpdateList() = 0;

  /// The post office, or null while no module provides it. It is provided from the start, whether
  /// or not its module file has been loaded yet, since the new-mail item comes before that.
  static PostOfficeApi* Get();
  /// Set by the post office module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(PostOfficeApi* postoffice);

 private:
  static inline PostOfficeApi* provided_ = nullptr;
};

}  // namespace syscode
