/*
 * Turns a shield's packed number into frames of a clip. `Draw` relies on `Split` for the two parts
 * and falls back to the empty frame whenever it has no symbol to show.
 */
#include "uibase/widgets/ClanShield.h"

#include <cmath>

#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

using syscode::Imitation;

ClanShield::Parts ClanShield::Split(double packed) {
  if (!std::isfinite(packed) || packed < 1) return {};
  const double whole = std::floor(packed);
  // Checked before the cast, as converting a double beyond the range of `long` is undefined.
  if (whole > 1e9) return {};
  const auto value = static_cast<long>(whole);
  // 515 is 2 * 256 + 3: symbol 3 on field 2. 771 would be field 3, which does not exist, so its
  // symbol is put on field 0.
  Parts parts{static_cast<int>(value % SYMBOL_BASE), static_cast<int>(value / SYMBOL_BASE)};
  if (parts.field >= FIELDS) parts.field = 0;
  return parts;
}

int ClanShield::SymbolCount(rt::Clip& clip) {
  // SYMBOL is looked for on a field's frame; the clip is left on frame 1 afterwards.
  if (clip.CurrentFrame() == EMPTY_FRAME) Imitation::GotoFrame(clip, 1, false);
  auto symbol = std::dynamic_pointer_cast<rt::Clip>(clip.ChildByName("SYMBOL"));
  return symbol ? symbol->TotalFrames() : 0;
}

void ClanShield::Draw(rt::Clip& clip, double packed) {
  const Parts parts = Split(packed);
  if (parts.symbol > 0) {
    Imitation::GotoFrame(clip, parts.field + 1);
    auto symbol = std::dynamic_pointer_cast<rt::Clip>(clip.ChildByName("SYMBOL"));
    if (symbol && parts.symbol <= symbol->TotalFrames()) {
      Imitation::GotoFrame(*symbol, parts.symbol);
      Imitation::FreeBitmapAll(&clip);
      return;
    }
  }
  Imitation::GotoFrame(clip, EMPTY_FRAME);
  Imitation::FreeBitmapAll(&clip);
}

}  // namespace uibase
