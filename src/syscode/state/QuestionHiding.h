// Keeps the text of a quiz question out of the shared state and out of readable memory. Right
// after the frame cipher has deciphered a frame from the server, the question's value is cut out
// of it and kept enciphered under a cipher instance of its own, interleaved with characters that
// a text field draws as nothing; the question windows get the text only through
// `SetQuestionText`, which deciphers it for the moment of writing it into their field. A question
// may also be a picture carried in the same attribute. Static, as the link has one connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/codec/Bytes.h"

namespace rt {
class BitmapData;
class TextField;
}  // namespace rt

namespace syscode {

class QuestionHiding {
 public:
  QuestionHiding() = delete;

  /// The name of the picture child that a picture question adds beside its field.
  static constexpr const char* PICTURE_CHILD = "QPIC";
  /// The start of a picture question's value: the Base64 form of "QPICZL".
  static constexpr std::string_view PICTURE_PREFIX = "UVBJQ1pM";
  /// The picture header's magic, "QIMG" read as a little-endian word.
  static constexpr uint32_t PICTURE_MAGIC = 1196247377;
  /// The most pixels a picture question may hold; larger ones show nothing.
  static constexpr uint64_t MAX_PICTURE_PIXELS = 2048ull * 2048ull;
  static constexpr size_t PADDING_CHARACTERS = 60;

  /// Makes the frame cipher run `SaveQuestion` on every deciphered body.
  static void Install();

  /// The cut: takes the first question value out of a deciphered body (nonce included) and
  /// keeps it hidden; the body then carries the attribute with an empty value. A body without a
  /// question, with an empty one or with one that has no closing quote stays as it is.
  static void SaveQuestion(rt::Bytes& body);

  /// Writes the current question into `field`: "mcq" for the multiple-choice window, "tip" for
  /// the estimate window. The kind matters only while no question has passed the cipher; the
  /// question then comes from the last question tag of that kind.
  static void SetQuestionText(rt::TextField& field, std::string_view kind);

  /// The picture of a picture question's data in `rgb`; null for data that does not decode.
  static std::shared_ptr<rt::BitmapData> GetQuestionPic(std::string_view data, uint32_t rgb);

  /// The stored question as it lies in memory: enciphered text, or picture data.
  static const rt::Bytes& qtext();
  static bool qpic();
  /// The characters of the padding, each drawn as nothing and breaking no line.
  static const char32_t* PaddingTable();
  /// Forgets the stored question, as at the start of a run; for tests.
  static void Forget();
};

}  // namespace syscode
