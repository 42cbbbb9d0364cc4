// The processors of the main modules by module name, as the module loader registers them once
// a module's file is in. The dispatch looks a processor up again at every call.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "syscode/sys/MainProcessor.h"

namespace syscode {

class ProcessorRegistry {
 public:
  ProcessorRegistry() = delete;

  static void Register(const std::string& module, std::shared_ptr<MainProcessor> processor);
  static void Unregister(const std::string& module);
  /// The module's processor; null while none is registered.
  static std::shared_ptr<MainProcessor> Find(const std::string& module);
  static void Clear();

 private:
  static inline std::map<std::string, std::shared_ptr<MainProcessor>> processors_;
};

}  // namespace syscode
