// The cut of question values out of deciphered frames, their hidden keeping and their showing.
#include "syscode/state/QuestionHiding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "runtime/codec/Base64.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/codec/Utf8.h"
#include "runtime/codec/Zlib.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Random.h"
#include "runtime/text/TextField.h"
#include "syscode/link/ChaCha.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

namespace {

// Runs as the link's body filter and later as the windows' way to the text, both working on one
// static record. SaveQuestion cuts the value out of a body; text is unescaped, padded and
// enciphered, while picture data is stored as it came. SetQuestionText then picks the picture, the
// stored text or, when nothing is stored, the last tag. The cipher state and IV must stay paired
// with the stored bytes between these calls.
constexpr std::string_view MARKER = " QUESTION=\"";
constexpr size_t BYTES_AFTER_MARKER = 2;
constexpr int PADDING_MIN = 3;
constexpr int PADDING_SPREAD = 7;
constexpr size_t ENTITY_NAME_MAX = 32;
constexpr size_t PICTURE_HEADER_BYTES = 12;

// Control characters: the field draws each as nothing, and none is a tab, line feed, carriage
// return, the next-line character or the null character.
constexpr std::array<char32_t, QuestionHiding::PADDING_CHARACTERS> PADDING = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x80,
    0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
    0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F};

// When qpic is false, a non-empty qtext is enciphered under qivec; when it is true, qtext holds
// Base64 characters and qivec plays no part.
struct Hidden {
  rt::Bytes qtext;
  bool qpic = false;
  rt::Bytes qivec = rt::Bytes(ChaCha::IV_BYTES, 0);
  ChaCha qhide;
  Hidden() {
    // The hiding key is drawn once per run: fixed for the whole run, it never leaves the process.
    qhide.KeySetup(rt::SecureRandom::Draw(CommCrypt::KEY_BYTES));
  }
};

Hidden& H() {
  static Hidden hidden;
  return hidden;
}

// ChaCha XORs a keystream, so the same call both hides and reveals. Setting the IV first restarts
// the keystream; without that a second pass would not undo the first.
void ApplyHiding(rt::Bytes& text) {
  Hidden& h = H();
  h.qhide.IvSetup(h.qivec);
  if (!text.empty()) h.qhide.EncryptByteArray(text);
}

// Overwrites before clearing, because clear only resets the length and leaves the characters in
// the buffer.
void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

uint64_t SystemSeed() {
  uint64_t seed = 0;
  for (uint8_t byte : rt::SecureRandom::Draw(sizeof(seed))) seed = (seed << 8) | byte;
  return seed;
}

/// Writes characters into the hidden text, each group followed by a random run of padding.
class PaddedWriter {
 public:
  // The seed is drawn only for padded output; otherwise Pad returns before it uses the generator.
  PaddedWriter(rt::Bytes& out, bool padded) : out_(out), padded_(padded), random_(padded ? SystemSeed() : 0) {}

  void Pad() {
    if (!padded_) return;
    // A draw of 0.5 gives 3 + lround(3.5) = 7 padding characters.
    const int count = PADDING_MIN + static_cast<int>(std::lround(random_.NextDouble() * PADDING_SPREAD));
    for (int i = 0; i < count; ++i) {
      const auto pick = random_.NextInt(0, static_cast<int64_t>(PADDING.size()) - 1);
      Append(rt::Utf8::Encode(PADDING[static_cast<size_t>(pick)]));
    }
  }
  void Append(std::string_view bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

 private:
  rt::Bytes& out_;
  bool padded_;
  rt::Random random_;
};

/// The decoded form of the entity at the start of `rest` ("" for one that is dropped), and its
/// length; a length of 0 when `rest` does not start with an entity.
std::pair<std::string_view, size_t> Entity(std::string_view rest) {
  static constexpr std::pair<std::string_view, std::string_view> KNOWN[] = {
      {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&amp;", "&"}};
  // The text is decoded once and not scanned again, so "&amp;lt;" yields the characters "&lt;".
  for (const auto& [name, text] : KNOWN) {
    if (rest.starts_with(name)) return {text, name.size()};
  }
  size_t end = 1;
  while (end < rest.size() && end <= ENTITY_NAME_MAX &&
         (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '#')) {
    ++end;
  }
  // An unknown name closed by a semicolon is dropped: "&nbsp;" gives an empty text and length 6.
  // An ampersand followed by a space gives length 0, and the caller keeps it as an ordinary
  // character.
  if (end > 1 && end < rest.size() && rest[end] == ';') return {"", end + 1};
  return {"", 0};
}

// Needs a non-empty rest. A lead byte of 0xE2 gives 3; a stray continuation byte counts as 1, and
// a sequence cut off at the end is limited to the bytes left, so the caller's loop always
// advances.
size_t CharacterLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  return std::min(length, rest.size());
}

rt::Bytes HideText(std::string_view value) {
  rt::Bytes hidden;
  PaddedWriter writer(hidden, !UtilHost::Current().rtl());
  writer.Pad();
  for (size_t at = 0; at < value.size();) {
    const std::string_view rest = value.substr(at);
    size_t length = 0;
    if (rest[0] == '&') {
      const auto [text, entity_length] = Entity(rest);
      if (entity_length > 0) writer.Append(text);
      length = entity_length;
    }
    if (length == 0) {
      length = CharacterLength(rest);
      writer.Append(rest.substr(0, length));
    }
    at += length;
    // Padding goes in only after a whole character or entity, so it never splits a UTF-8 sequence.
    writer.Pad();
  }
  return hidden;
}

void ShowText(rt::TextField& field, const std::string& text) {
  const std::string shown = Util::RemoveInvisibleChars(text);
  if (UtilHost::Current().rtl()) {
    Util::LoadArabicText(field, shown);
  } else {
    field.SetText(shown);
  }
}

// Reads four bytes, lowest first; the caller must have checked that at + 3 lies inside.
uint32_t Word(const rt::Bytes& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

void QuestionHiding::Install() { CommCrypt::SetBodyFilter(&QuestionHiding::SaveQuestion); }

void QuestionHiding::SaveQuestion(rt::Bytes& body) {
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  // The search starts behind the nonce, whose bytes could match by chance. The marker's leading
  // space keeps out longer attribute names that merely end in QUESTION.
  const size_t found = text.find(MARKER, std::min(body.size(), CommCrypt::NONCE_BYTES));
  if (found == std::string_view::npos || found + MARKER.size() + BYTES_AFTER_MARKER > text.size()) return;
  const size_t start = found + MARKER.size();
  const size_t end = text.find('"', start);
  if (end == std::string_view::npos || end == start) return;
  const std::string_view value = text.substr(start, end - start);

  Hidden& h = H();
  if (value.starts_with(PICTURE_PREFIX)) {
    // The prefix is 8 Base64 characters, exactly 6 bytes, so the remainder decodes on its own.
    const std::string_view data = value.substr(PICTURE_PREFIX.size());
    h.qtext.assign(data.begin(), data.end());
    h.qpic = true;
  } else {
    h.qtext = HideText(value);
    h.qpic = false;
    // The key is fixed for the run, so each text gets a new IV to avoid reusing a keystream.
    h.qivec = rt::SecureRandom::Draw(ChaCha::IV_BYTES);
    ApplyHiding(h.qtext);
  }
  // The value is a view into the body, so it is zeroed only after being stored. Erasing alone
  // moves the tail down: with a 10-byte value and a 4-byte tail, 6 question bytes would stay
  // behind the new end.
  std::fill(body.begin() + static_cast<ptrdiff_t>(start), body.begin() + static_cast<ptrdiff_t>(end), 0);
  body.erase(body.begin() + static_cast<ptrdiff_t>(start), body.begin() + static_cast<ptrdiff_t>(end));
}

void QuestionHiding::SetQuestionText(rt::TextField& field, std::string_view kind) {
  field.SetText("");
  rt::Container* parent = field.Parent();
  if (parent) {
    // Removes the picture of an earlier question, so that pictures do not pile up beside the
    // field.
    if (auto old = parent->ChildByName(PICTURE_CHILD); old && old->Parent() == parent) parent->RemoveChild(old.get());
  }
  Hidden& h = H();
  if (h.qpic) {
    const std::string data(h.qtext.begin(), h.qtext.end());
    auto picture = GetQuestionPic(data, field.DefaultFormat().color);
    if (!picture || !parent) return;
    auto bitmap = std::make_shared<rt::Bitmap>(std::move(picture), true);
    bitmap->SetName(PICTURE_CHILD);
    bitmap->SetX(field.X());
    bitmap->SetY(field.Y());
    parent->AddChild(bitmap);
    return;
  }
  if (!h.qtext.empty()) {
    ApplyHiding(h.qtext);
    std::string text(h.qtext.begin(), h.qtext.end());
    // Enciphers the stored bytes again with the unchanged IV, so the question can be shown any
    // number of times.
    ApplyHiding(h.qtext);
    ShowText(field, text);
    Wipe(text);
    return;
  }
  const rt::Value& tag = kind == "tip" ? Sys::tag_tipquestion : Sys::tag_question;
  std::string text = Util::StringVal(tag["QUESTION"]);
  ShowText(field, text);
  Wipe(text);
}

std::shared_ptr<rt::BitmapData> QuestionHiding::GetQuestionPic(std::string_view data, uint32_t rgb) {
  const auto packed = rt::Base64::Decode(data);
  if (!packed) return nullptr;
  // The limit bounds the inflated size to the header plus one byte per pixel.
  const auto pixels = rt::Zlib::Inflate(*packed, PICTURE_HEADER_BYTES + MAX_PICTURE_PIXELS);
  if (!pixels || pixels->size() < PICTURE_HEADER_BYTES || Word(*pixels, 0) != PICTURE_MAGIC) return nullptr;
  // 64-bit sides keep the product below from overflowing. A 2 by 3 picture must inflate to exactly
  // 12 + 6 = 18 bytes.
  const uint64_t width = Word(*pixels, 4);
  const uint64_t height = Word(*pixels, 8);
  if (width == 0 || height == 0 || width > rt::BitmapData::MAX_SIDE || height > rt::BitmapData::MAX_SIDE ||
      width * height != pixels->size() - PICTURE_HEADER_BYTES) {
    return nullptr;
  }
  auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0);
  const uint32_t colour = rgb & 0xFFFFFF;
  for (uint64_t y = 0; y < height; ++y) {
    for (uint64_t x = 0; x < width; ++x) {
      // Each byte is a pixel's opacity: 0x80 with colour 0x123456 gives 0x80123456.
      const uint32_t alpha = (*pixels)[PICTURE_HEADER_BYTES + y * width + x];
      picture->SetPixel32(static_cast<int>(x), static_cast<int>(y), alpha << 24 | colour);
    }
  }
  return picture;
}

const rt::Bytes& QuestionHiding::qtext() { return H().qtext; }
bool QuestionHiding::qpic() { return H().qpic; }
const char32_t* QuestionHiding::PaddingTable() { return PADDING.data(); }

// The key and IV stay; SetQuestionText falls back to the tags until another question is saved.
void QuestionHiding::Forget() {
  Hidden& h = H();
  std::fill(h.qtext.begin(), h.qtext.end(), 0);
  h.qtext.clear();
  h.qpic = false;
}

}  // namespace syscode
