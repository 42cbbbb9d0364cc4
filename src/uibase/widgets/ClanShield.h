// A clan's shield drawn from its packed number: the symbol in the low byte (0 for none), the
// field above it (number / 256: 0 to 2). Any clip made from `uibase.ClanShield` shows it: frames
// 1 to 3 are the fields, frame 4 the empty shield, and its child SYMBOL shows symbol n on frame n.
#pragma once

namespace rt {
class Clip;
}

namespace uibase {

class ClanShield {
 public:
  static constexpr const char* SYMBOL = "uibase.ClanShield";
  static constexpr int FIELDS = 3;
  static constexpr int EMPTY_FRAME = 4;
  static constexpr int SYMBOL_BASE = 256;

  struct Parts {
    int symbol = 0;  ///< 0 for no shield
    int field = 0;   ///< 0 to 2
  };

  /// Splits a packed shield; a negative or non-finite value counts as no shield.
  static Parts Split(double packed);
  /// The packed number of a symbol on a field.
  static int Pack(int symbol, int field) { return symbol + SYMBOL_BASE * field; }
  /// Shows the packed shield on the clip: the field's frame with the symbol, or the empty shield
  /// when the symbol is 0 (or beyond the art's symbols); then the clip is drawn again.
  static void Draw(rt::Clip& clip, double packed);
  /// How many symbols the art holds: the frames of a shield's SYMBOL.
  static int SymbolCount(rt::Clip& clip);
};

}  // namespace uibase
