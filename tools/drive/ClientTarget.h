// The whole client as the driver plays it: the real program's client on a virtual clock with
// a given seed, in a hidden window of a given size on a given drawing path, with the stand-in
// inside the process behind the runtime's local network. The device records and the
// stand-in's state live in a folder of the run, so that every run starts as a new player on a
// new device unless it is handed the folder of an earlier one.
//
// Handed the state folder of a running stand-in instead, the client plays against it over the
// loopback address on the machine's clock, beside the other clients it serves, and the script's
// hold on the stand-in goes through its control address.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "Target.h"

namespace drive {

class ClientTarget final : public Target {
 public:
  struct Setup {
    /// The application's folder: modules, client files, sounds.
    std::filesystem::path app_folder;
    /// Where the stand-in's state and the device's records are kept.
    std::filesystem::path home;
    /// Writes the stand-in's log and the client's errors as they come.
    bool verbose = false;
    /// The state folder of a running stand-in to play against; empty for one inside.
    std::filesystem::path server;
  };

  explicit ClientTarget(Setup setup);
  ~ClientTarget() override;

  bool Start(const TargetOptions& options, std::string* error) override;
  rt::Loop& GetLoop() override;
  rt::Window& GetWindow() override;
  rt::Container* Root() override;
  std::shared_ptr<rt::BitmapData> Screen() override;
  std::shared_ptr<rt::BitmapData> Mirror() override;
  uint32_t Background() override;
  std::vector<std::shared_ptr<rt::DisplayObject>> Overlays() override;
  std::vector<std::string> Windows() override;
  std::string WindowsState() override;
  rt::Container* FrontWindow() override;
  bool OpenWindow(const std::string& name, std::string* error) override;
  bool OpenWindowWith(const std::string& name, const std::vector<std::string>& properties, std::string* error) override;
  bool ShowWindow(const std::string& name, std::string* error) override;
  std::vector<std::string> WindowClasses() override;
  bool CloseFront(std::string* error) override;
  const std::vector<SentCommand>& Sent() override;
  const std::vector<std::string>& Heard() override;
  bool Forget() override;
  std::vector<std::string> Reports(size_t from) override;
  std::vector<std::string> Uncaught() override;
  bool SetPlayer(const std::string& email, const std::string& password, const std::string& name,
                 std::string* error) override;
  bool SetPlayerLevel(const std::string& email, int level, std::string* error) override;
  bool SetPlayerGoods(const std::string& email, const std::string& word, std::string* error) override;
  bool SetRobots(const std::string& play, std::string* error) override;
  bool SetPlayerSeries(const std::string& email, int wins, std::string* error) override;
  /// How long the stand-in took to start, on the wall clock: at its first start it makes its
  /// keys, which a server has made before any client comes.
  double StandinStartMs() const { return standin_start_ms_; }
  /// The processor time this thread has spent in the stand-in inside's answers so far, in
  /// milliseconds; 0 against a running one.
  double StandinCpuMs() const;
  /// Every account of the stand-in gets its full energy back.
  bool RefillEnergy(std::string* error);
  bool SetNextMatch(int state, int round, uint64_t seed, std::string* error) override;
  bool SetNextRoomCode(const std::string& code, std::string* error) override;
  bool SetFault(const std::string& field, const std::string& value, std::string* error) override;
  bool Inject(const std::string& elements, std::string* error) override;
  bool InjectDamaged(std::string* error) override;
  void DamageNext(int answers, int web) override;
  int DamagePending() override;
  std::string Email() override;
  std::string Password() override;
  std::string TagAttribute(const std::string& tag, const std::string& attribute) override;
  bool StandinInside() const override;
  std::filesystem::path SignalFolder() override;

 private:
  struct World;
  /// Records every game answer the stand-in sends and damages those the script asks for.
  static void InstallHostile(World& w);
  /// One request of the script's hold on the stand-in (`standin::StandinControl::Handle`), to the
  /// stand-in inside or to the running one; false with the reason, its value in `value`.
  bool Control(const nlohmann::json& request, std::string* error, nlohmann::json* value = nullptr);
  /// Points the user's folders into the home folder and keeps the desktop's keyring out.
  void IsolateDevice() const;

  Setup setup_;
  std::unique_ptr<World> world_;
  double standin_start_ms_ = 0;
};

}  // namespace drive
