// The display mirroring as the services below it see it, for their tests: a stage of a chosen
// size, and a log of what it is told, in words ("stop", "colour ff0000", "swap", "event NAME").
// It is provided while it lives.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "syscode/util/MirrorApi.h"

namespace syscode {

class FakeMirror : public MirrorApi {
 public:
  /// Logs into `log` when given, else into its own `calls`.
  explicit FakeMirror(std::vector<std::string>* log = nullptr) : log_(log ? log : &calls) { Provide(this); }
  ~FakeMirror() override { Provide(nullptr); }
  FakeMirror(const FakeMirror&) = delete;
  FakeMirror& operator=(const FakeMirror&) = delete;

  int StageWidth() const override { return width; }
  int StageHeight() const override { return height; }
  std::shared_ptr<rt::Container> Root() const override { return nullptr; }
  void GotoFrame(rt::Clip& clip, int frame) override {
    clip.GotoAndStop(frame);
    Log("frame " + std::to_string(frame));
  }
  void SetColor(rt::DisplayObject&, uint32_t rgb) override {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", rgb & 0xffffffu);
    Log(std::string("colour ") + hex);
  }
  void CollectChildren(rt::Container&) override { Log("collect"); }
  void CollectChildrenAll(rt::Container&) override { Log("collect all"); }
  void BitmapSwapped(rt::DisplayObject&, rt::Container&) override { Log("swap"); }
  void DispatchGlobalEvent(const std::string& name) override { Log("event " + name); }
  void UnfreezeEvents() override { Log("unfreeze"); }
  void UpdateFrame() override { Log("frame now"); }
  void Stop() override { Log("stop"); }
  void Restart() override { Log("restart"); }
  bool UsesGpu() const override { return false; }
  std::string DriverInfo() const override { return "fake"; }

  int width = DEFAULT_STAGE_WIDTH;
  int height = DEFAULT_STAGE_HEIGHT;
  std::vector<std::string> calls;

 private:
  void Log(const std::string& call) { log_->push_back(call); }
  std::vector<std::string>* log_;
};

}  // namespace syscode
