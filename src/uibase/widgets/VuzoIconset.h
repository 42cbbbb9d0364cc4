// An icon chosen by name: a clip whose frames are labelled with icon names in upper case. On
// the sites that read another script the art may add a variant of an icon, labelled with the
// name followed by "_TR", which is then shown instead.
#pragma once

#include <string>

#include "runtime/module/SymbolClip.h"

namespace uibase {

/// The sites whose pictures have variants of their own.
bool SiteHasVariants();
/// Moves the clip to the variant of its current label when the site has one.
void ShowSiteVariant(rt::Clip& clip, const std::string& label);

class VuzoIconset : public rt::SymbolClip {
 public:
  static constexpr const char* VARIANT_SUFFIX = "_TR";

  /// Shows the icon of that name, in any case; an empty name changes nothing.
  void Set(const std::string& name);
};

}  // namespace uibase
