// What the test game servers share: they decipher the client's frames with cipher instances
// of their own, so that the tests also check the wire format, and answer a request with a
// header tag of its channel and number.
#pragma once

#include <optional>
#include <string>

#include "runtime/codec/Hex.h"
#include "syscode/link/ChaCha.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/Frame.h"

namespace syscode {

class TestGameCodec {
 public:
  explicit TestGameCodec(const std::string& default_key_hex) : default_key_(*rt::Hex::Decode(default_key_hex)) {}

  /// The text of a frame body; flag bit 0 picks the per-login key.
  std::string Open(uint8_t flags, rt::Bytes body) const {
    if (body.size() < CommCrypt::NONCE_BYTES) return "";
    ChaCha cipher;
    cipher.KeySetup(flags & Frame::FLAG_LOGIN_KEY ? *rt::Hex::Decode(login_key_hex) : default_key_);
    cipher.IvSetup(body);
    cipher.EncryptByteArray(body, CommCrypt::NONCE_BYTES);
    return rt::AsText(rt::ByteView(body).subspan(CommCrypt::NONCE_BYTES));
  }
  /// A whole frame under the default key.
  rt::Bytes Seal(const std::string& text) const {
    rt::Bytes body(CommCrypt::NONCE_BYTES, 0x11);
    body.insert(body.end(), text.begin(), text.end());
    ChaCha cipher;
    cipher.KeySetup(default_key_);
    cipher.IvSetup(body);
    cipher.EncryptByteArray(body, CommCrypt::NONCE_BYTES);
    return *Frame::Pack(body, 0);
  }
  /// The answer's text to a request's text.
  std::string Answer(const std::string& text) const {
    if (text.starts_with("<IDENTIFY")) return "<IDENTIFY R=\"" + std::to_string(identify_result) + "\" />";
    const size_t name_end = text.find(' ');
    const std::string channel = text.substr(1, name_end - 1);
    const size_t mn_at = text.find("MN=\"") + 4;
    const std::string mn = text.substr(mn_at, text.find('"', mn_at) - mn_at);
    return "<" + channel + " CID=\"" + connection_id + "\" MN=\"" + mn + "\" R=\"0\" />\r\n<ECHO />";
  }

  std::string connection_id;  ///< the `CID` of the answers
  std::string login_key_hex;  ///< the per-login key, for frames with flag bit 0
  int identify_result = 0;    ///< `R` of the answer to `IDENTIFY`

 private:
  rt::Bytes default_key_;
};

}  // namespace syscode
