// What a main module offers the dispatch: the processor that puts its screen up and down and
// takes every server message while the module is active. The village and the match each
// register one under their module name.
#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace syscode {

class MainProcessor {
 public:
  virtual ~MainProcessor() = default;

  /// Once per switch to the module: puts its screen up as the base screen and, once that is
  /// ready, removes the module wait overlay.
  virtual void ShowModule() = 0;
  /// When another main module takes over: takes the screen down.
  virtual void HideModule() = 0;
  /// Every listen message while the module is active, after its tags are stored; queues the
  /// animations on the global sequencer and asks for the next message itself. `xml` is the
  /// wrapping root, its header tag first; it lives only during the call.
  virtual void ProcessDataXML(const pugi::xml_node& xml) = 0;
  /// False for a module that takes no pending server commands.
  virtual bool HasProcessCommandTag() const { return false; }
  /// The pending `CMD` text and its whole record; it may come again and a repeat is ignored.
  virtual void ProcessCommandTag(const std::string& /*cmd*/, const rt::Value& /*tag*/) {}
};

}  // namespace syscode
