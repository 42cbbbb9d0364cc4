/*
 * Shows a character in two steps: the name leads through a table to a frame of this clip, and the
 * emotion then picks a frame of the drawing found there. The order matters, because the drawing
 * belongs to the character's frame.
 */
#include "uibase/widgets/VuzoCharacters.h"

#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
// Each booster leads to the character who makes it, and each level of a win series to its
// patron.
const std::map<std::string, std::string>& AliasTable() {
  // Built once, on the first call. Keys must be lower case, since `Set` lowers the name before the
  // lookup; several may share a label, as "bishop" and "series5" do.
  static const std::map<std::string, std::string> table = {
      {"archer", "ARCHER"},        {"architect", "ARCHITECT"},
      {"fortress", "ARCHITECT"},   {"bishop", "BISHOP"},
      {"series5", "BISHOP"},       {"blacksmith", "BLACKSMITH"},
      {"selhalf", "BLACKSMITH"},   {"ceremony_master", "CEREMONY_MASTER"},
      {"clan_girl", "CLAN_GIRL"},  {"general", "GENERAL"},
      {"subject", "GENERAL"},      {"headsman", "HEADSMAN"},
      {"innkeeper", "INNKEEPER"},  {"selansw", "INNKEEPER"},
      {"joker", "JOKER"},          {"king", "KING"},
      {"librarian", "LIBRARIAN"},  {"merchant", "MERCHANT"},
      {"messenger", "MESSENGER"},  {"minister", "MINISTER"},
      {"series3", "MINISTER"},     {"officer", "OFFICER"},
      {"series2", "OFFICER"},      {"pet_merchant", "PET_MERCHANT"},
      {"tipaver", "PET_MERCHANT"}, {"pirate", "PIRATE"},
      {"series1", "PIRATE"},       {"prince", "PRINCE"},
      {"series4", "PRINCE"},       {"professor", "PROFESSOR"},
      {"tiprang", "PROFESSOR"},    {"veteran", "VETERAN"},
      {"wizard", "WIZARD"},        {"airborne", "WIZARD"},
  };
  return table;
}
}  // namespace

VuzoCharacters::VuzoCharacters() : names(AliasTable()) {}

void VuzoCharacters::Set(const std::string& name, const std::string& emotion) {
  if (name.empty()) return;
  const auto found = names.find(AsciiLower(name));
  if (found != names.end()) {
    // "SelAnsw" is looked up as "selansw" and shows "INNKEEPER", or "INNKEEPER_TR" on a site with
    // variants if the art has that label.
    GotoAndStop(found->second);
    ShowSiteVariant(*this, found->second);
  } else {
    GotoAndStop(1);
  }
  // The emotion also applies to the fallback frame; a bottom child that is not a clip is left
  // alone.
  if (const auto drawing = std::dynamic_pointer_cast<rt::Clip>(ChildAt(0))) drawing->GotoAndStop(emotion);
  syscode::Imitation::FreeBitmapAll(this);
}

}  // namespace uibase
