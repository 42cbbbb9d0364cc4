/*
 * Builds and reads frames whose body is a nonce in the clear followed by the enciphered text. A
 * received frame goes through Parse, which checks the length and strips the header, and its body
 * then through Open.
 */
#include "standin/Frame.h"

#include <stdexcept>

#include "runtime/codec/SecureRandom.h"

namespace standin {

rt::Bytes FrameCodec::Seal(std::string_view text, const FrameKey& key, uint8_t flags) {
  rt::Bytes body(NONCE_BYTES + text.size());
  rt::SecureRandom::Fill(std::span<uint8_t>(body.data(), NONCE_BYTES));
  // The text goes behind the nonce; enciphering starts at that offset, since Open needs the nonce
  // readable.
  std::copy(text.begin(), text.end(), body.begin() + NONCE_BYTES);
  syscode::ChaCha cipher;
  cipher.KeySetup(key);
  cipher.IvSetup(body);
  cipher.EncryptByteArray(body, NONCE_BYTES);
  auto frame = syscode::Frame::Pack(body, flags);
  if (!frame) throw std::length_error("message too long for one frame");
  return *frame;
}

std::optional<std::string> FrameCodec::Open(rt::ByteView body, const FrameKey& key) {
  // A body of just the nonce passes and gives an empty text.
  if (body.size() < NONCE_BYTES) return std::nullopt;
  rt::Bytes plain(body.begin(), body.end());
  syscode::ChaCha cipher;
  cipher.KeySetup(key);
  cipher.IvSetup(plain);
  // The cipher is a stream cipher, so enciphering a second time with the same key and nonce
  // restores the text.
  cipher.EncryptByteArray(plain, NONCE_BYTES);
  return std::string(plain.begin() + NONCE_BYTES, plain.end());
}

std::optional<Frame> FrameCodec::Parse(rt::ByteView bytes) {
  auto header = syscode::Frame::ReadHeader(bytes);
  // The length counts the header word too, so it is compared with all the bytes.
  if (!header || header->length != bytes.size() || header->length < FRAME_HEADER_BYTES) return std::nullopt;
  return Frame{header->flags, rt::Bytes(bytes.begin() + FRAME_HEADER_BYTES, bytes.end())};
}

}  // namespace standin
