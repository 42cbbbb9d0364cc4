// The right-to-left editor that the core's text helpers reach through their host: it hands
// their calls to the mirroring, whose nodes keep the editors of the edit fields.
#pragma once

#include <string>

#include "syscode/util/RtlEditor.h"

namespace syscode {

class ImitationRtlEditor final : public RtlEditor {
 public:
  void Setup(rt::TextField& field) override;
  std::string GetText(rt::TextField& field) override;
  void SetText(rt::TextField& field, const std::string& text) override;
};

}  // namespace syscode
