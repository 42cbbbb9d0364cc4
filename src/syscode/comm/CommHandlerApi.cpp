#include "syscode/comm/CommHandlerApi.h"

namespace syscode {

namespace {

class NoHandler : public CommHandlerApi {
 public:
  std::string Screen() const override { return {}; }
  bool ConnectionLostVisible() const override { return false; }
  void ShowConnectWait() override {}
  void HideConnectWait() override {}
  bool ConnectWaitShown() const override { return false; }
  void CommunicationStopped(const std::string&) override {}
  void ProcessData(const pugi::xml_node&) override {}
  void ProcessCommandAnswer(const pugi::xml_node&) override {}
  void ArmFirstData() override {}
};

}  // namespace

CommHandlerApi& CommHandlerApi::Current() {
  static NoHandler none;
  // Chosen afresh on each call, so a reference kept by a caller misses a later `Provide`.
  return provided_ ? *provided_ : none;
}

}  // namespace syscode
