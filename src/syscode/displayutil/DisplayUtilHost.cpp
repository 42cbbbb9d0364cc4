#include "syscode/displayutil/DisplayUtilHost.h"

#include "syscode/web/JsQuery.h"

namespace syscode {

namespace {

DisplayUtilHost Defaults() {
  DisplayUtilHost host;
  host.request_base = [] { return JsQuery::baseuri; };
  return host;
}

}  // namespace

DisplayUtilHost& DisplayUtilHost::Current() {
  static DisplayUtilHost host = Defaults();
  return host;
}

void DisplayUtilHost::Reset() { Current() = Defaults(); }

}  // namespace syscode
