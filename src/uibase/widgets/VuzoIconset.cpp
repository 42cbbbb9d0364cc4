/*
 * Shows a labelled frame and then, on certain sites, moves on to its variant if the clip has one.
 */
#include "uibase/widgets/VuzoIconset.h"

#include <algorithm>
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"

#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
constexpr std::string_view VARIANT_SITES = "|tr|xa|";
}  // namespace

bool SiteHasVariants() {
  const std::string& site = syscode::Config::siteid;
  // The bars make only whole ids match: "tr" finds "|tr|", while "t" becomes "|t|" and finds
  // nothing.
  return !site.empty() && VARIANT_SITES.find("|" + site + "|") != std::string_view::npos;
}

void ShowSiteVariant(rt::Clip& clip, const std::string& label) {
  if (!SiteHasVariants()) return;
  const std::string variant = label + VuzoIconset::VARIANT_SUFFIX;
  if (clip.HasLabel(variant)) clip.GotoAndStop(variant);
}

void VuzoIconset::Set(const std::string& name) {
  if (name.empty()) return;
  const std::string label = AsciiUpper(name);
  // The plain icon comes first and stays when there is no variant.
  GotoAndStop(label);
  ShowSiteVariant(*this, label);
  syscode::Imitation::FreeBitmapAll(this);
}

}  // namespace uibase
