// Tag records: server XML elements turned into plain records.
#include <pugixml.hpp>

#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// Elements nested deeper than this are kept as empty records, so that a hostile message
/// cannot exhaust the stack here or when the record is destroyed.
constexpr int MAX_DEPTH = 200;

bool IsTextRun(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void Add(rt::Value& record, const std::string& name, rt::Value child) {
  rt::Value& slot = record.Member(name);
  if (slot.IsList()) {
    slot.Push(std::move(child));
  } else if (slot.IsRecord()) {
    rt::Value pair = rt::Value::MakeList();
    pair.Push(std::move(slot));
    pair.Push(std::move(child));
    slot = std::move(pair);
  } else {
    slot = std::move(child);  // also replaces an attribute's text of the same name
  }
}

rt::Value Convert(const pugi::xml_node& element, int depth) {
  rt::Value record = rt::Value::MakeRecord();
  if (depth >= MAX_DEPTH) return record;
  for (const pugi::xml_attribute& attribute : element.attributes()) {
    record.Set(attribute.name(), std::string(attribute.value()));
  }
  for (const pugi::xml_node& child : element.children()) {
    if (IsTextRun(child)) {
      Add(record, "", rt::Value::MakeRecord());
    } else if (child.type() == pugi::node_element) {
      Add(record, child.name(), Convert(child, depth + 1));
    }
  }
  return record;
}

}  // namespace

rt::Value Util::XMLTagToObject(const pugi::xml_node& element) {
  if (!element || element.type() != pugi::node_element) return nullptr;
  return Convert(element, 0);
}

rt::Value Util::XMLTagToObject(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return nullptr;
  return XMLTagToObject(document.document_element());
}

}  // namespace syscode
