/*
 * Keeps one shared processor per module name: registering a name again replaces its processor, and
 * looking up an unknown name gives null without adding an entry.
 */
#include "syscode/sys/ProcessorRegistry.h"

namespace syscode {

void ProcessorRegistry::Register(const std::string& module, std::shared_ptr<MainProcessor> processor) {
  processors_[module] = std::move(processor);
}

void ProcessorRegistry::Unregister(const std::string& module) { processors_.erase(module); }

std::shared_ptr<MainProcessor> ProcessorRegistry::Find(const std::string& module) {
  const auto it = processors_.find(module);
  return it == processors_.end() ? nullptr : it->second;
}

void ProcessorRegistry::Clear() { processors_.clear(); }

}  // namespace syscode
