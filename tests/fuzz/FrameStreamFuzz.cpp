// Feeds the game-server link's receiving side as a socket would: the first byte gives the size of
// the pieces that the rest of the input arrives in, the frame reader cuts them back into frames,
// each body is enciphered as the server would under the default key, then deciphered with the
// question cut installed and read as a message; a cut question is written into a text field.
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"
#include "runtime/text/TextField.h"
#include "syscode/link/ChaCha.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/link/FrameReader.h"
#include "syscode/state/QuestionHiding.h"

namespace {

constexpr std::string_view KEY_HEX = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr size_t KEY_BYTES = 32;
constexpr std::string_view QUESTION_MARK = "QUESTION=";

bool Setup() {
  syscode::CommCrypt::SetDefaultKey(KEY_HEX);
  syscode::QuestionHiding::Install();
  return true;
}

/// What the server sends for a body of nonce and text: the text enciphered under the nonce.
void Encipher(rt::Bytes& body) {
  std::array<uint8_t, KEY_BYTES> key{};
  for (size_t i = 0; i < KEY_BYTES; ++i) key[i] = static_cast<uint8_t>(i);
  syscode::ChaCha cipher;
  cipher.KeySetup(key);
  cipher.IvSetup(body);
  cipher.EncryptByteArray(body, syscode::CommCrypt::NONCE_BYTES);
}

void Receive(rt::Bytes body, rt::TextField& field) {
  const bool question = rt::AsText(body).find(QUESTION_MARK) != std::string::npos;
  if (body.size() >= syscode::CommCrypt::NONCE_BYTES) Encipher(body);
  const std::string text = syscode::CommCrypt::BinaryDecrypt(body, true);
  pugi::xml_document doc;
  if (syscode::CommMessage::Parse(text, doc)) {
    for (pugi::xml_node tag : syscode::CommMessage::Root(doc).children()) {
      syscode::CommMessage::NumberAttr(tag, "R");
      syscode::CommMessage::NumberAttr(tag, "MN");
    }
  }
  if (question) syscode::QuestionHiding::SetQuestionText(field, "mcq");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  if (!ready || size == 0) return 0;
  const size_t piece = size_t{data[0]} + 1;
  const rt::ByteView stream(data + 1, size - 1);
  syscode::FrameReader reader;
  rt::TextField field;
  for (size_t at = 0; at < stream.size() && !reader.Damaged(); at += piece) {
    reader.Append(stream.subspan(at, std::min(piece, stream.size() - at)));
    while (std::optional<syscode::ReceivedFrame> frame = reader.Next()) Receive(std::move(frame->body), field);
  }
  syscode::QuestionHiding::Forget();
  return 0;
}
