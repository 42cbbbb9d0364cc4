#include "standin/StandinCore.h"

#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/device/AtomicFile.h"
#include "standin/ClientParams.h"

namespace standin {

namespace {

constexpr size_t PASSWORD_BYTES = 6;
constexpr const char* AD_APP_ID = "velmora-standin";
constexpr size_t AD_TOKEN_DIGITS = 32;

}  // namespace

std::unique_ptr<StandinCore> StandinCore::Open(const std::filesystem::path& dir, const rt::Clock& clock,
                                               Scheduler& scheduler, Log log, std::string* error) {
  std::unique_ptr<StandinCore> core(new StandinCore());
  core->dir_ = dir;
  core->clock_ = &clock;
  core->log_ = std::move(log);
  core->keys_ = ServerKeys::LoadOrCreate(dir, error);
  if (!core->keys_) return nullptr;
  core->store_ = Store::Open(dir / STORE_FILE, error);
  if (!core->store_ || !core->MakeFirstPlayer(error)) return nullptr;
  core->game_ = std::make_unique<GameServer>(*core->keys_, *core->store_, clock, scheduler, core->log_);
  return core;
}

bool StandinCore::MakeFirstPlayer(std::string* error) {
  if (store_->FindByEmail(DEFAULT_EMAIL)) return true;
  Player player;
  player.name = "Joueur";
  player.email = DEFAULT_EMAIL;
  const int64_t id = store_->AddPlayer(player);
  // The password is made here, never built in; the person trying the game reads it from the file.
  const std::string password = rt::Hex::Encode(rt::SecureRandom::Draw(PASSWORD_BYTES));
  if (!store_->SetPassword(id, password) ||
      !rt::AtomicFile::Write(dir_ / PASSWORD_FILE, rt::AsBytes(password + "\n"))) {
    *error = (dir_ / STORE_FILE).string() + ": cannot write the store or the first player's password";
    return false;
  }
  log_("store: made the player " + std::string(DEFAULT_EMAIL) + "; its password is in " +
       (dir_ / PASSWORD_FILE).string());
  return true;
}

bool StandinCore::Serve(uint16_t https_port, uint16_t socket_port, std::string* error) {
  ClientParams params{https_port,
                      socket_port,
                      rt::Hex::Encode(keys_->DefaultKey()),
                      keys_->PublicKeyText(),
                      keys_->StorePublicKeyBase64(),
                      keys_->StorePrivateKeyBase64(),
                      AD_APP_ID,
                      keys_->Seal("ads", AD_APP_ID).substr(0, AD_TOKEN_DIGITS),
                      keys_->CertificateFile().string(),
                      DEFAULT_EMAIL};
  web_ = std::make_unique<WebQueries>(WebContext{*keys_, *store_, *clock_, log_, params});
  if (!params.Write(ParamsFile())) {
    *error = ParamsFile().string() + ": cannot write the client params file";
    return false;
  }
  return true;
}

}  // namespace standin
