// What the start-up sequence needs of the loading screen that hands it control: the step bars,
// the loading of the font and base UI module files as steps of their own, the fatal text, and
// the last bar, which shows how the display set-up ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace syscode {

class LoadingScreen {
 public:
  /// Receives the root clip of the loaded module file.
  using ModuleCallback = std::function<void(std::shared_ptr<rt::Container> root)>;

  virtual ~LoadingScreen() = default;

  /// Loads a module file into the shared class space as the next step on the bars. On a
  /// failure the screen shows the fatal text and `callback` never comes.
  virtual void LoadSWF(const std::string& step, const std::string& url, ModuleCallback callback) = 0;
  /// Starts the next step on the bars.
  virtual void PrepareModule(const std::string& step) = 0;
  /// Fills the current bar and counts its step as finished.
  virtual void FinishCurrentModule() = 0;
  /// Sets the current bar's fill (0 to 1, not clamped); nothing before the first step.
  virtual void SetProgress(double ratio) = 0;
  /// Logs the text and shows it on the screen.
  virtual void FatalError(const std::string& text) = 0;
  /// Stops the screen's listeners and takes it off its parent.
  virtual void RemoveLoader() = 0;
  /// The ninth bar, whose icon holds the marks SUCCESS and FAILURE.
  virtual std::shared_ptr<rt::Clip> GpuInitBar() const = 0;
};

}  // namespace syscode
