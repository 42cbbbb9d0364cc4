// The stand-in's secrets, made at its first start and kept in its state folder (each file
// readable by the user alone): the default frame key, the 512-bit RSA key of the per-login key
// exchange, the certificate and key of its HTTPS side, and the secret behind login signatures
// and login tokens, and the key of the simulated store's purchase signatures.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"
#include "standin/Frame.h"

namespace standin {

class ServerKeys {
 public:
  /// Key id of the RSA key, sent by the client as `KV`.
  static constexpr std::string_view KEY_ID = "3";
  static constexpr int RSA_BITS = 512;

  /// Reads the keys from `dir`, making and storing those that are missing. Nothing, with the
  /// reason (naming the file) in `error`, when a file is damaged or cannot be written.
  static std::optional<ServerKeys> LoadOrCreate(const std::filesystem::path& dir, std::string* error);

  const FrameKey& DefaultKey() const { return default_key_; }
  static constexpr int STORE_RSA_BITS = 2048;
  /// The simulated store's public key (Base64 of its DER form), which checks purchase data.
  std::string StorePublicKeyBase64() const;
  /// Its private key (Base64 of its PKCS#8 DER form), with which the simulated store signs.
  std::string StorePrivateKeyBase64() const;
  /// Whether `sign` (Base64) is the store's SHA-256 RSA signature of `data`.
  bool VerifyStoreSignature(std::string_view data, std::string_view sign) const;
  /// "3|" and the modulus in lower-case hexadecimal, as the client params file carries it.
  std::string PublicKeyText() const;
  /// The per-login key from `KV` and `KD`; nothing for another key id or a block that does
  /// not decrypt to 32 bytes.
  std::optional<FrameKey> DecryptLoginKey(std::string_view kv, std::string_view kd_hex) const;

  const std::string& CertificatePem() const { return certificate_pem_; }
  const std::string& CertificateKeyPem() const { return certificate_key_pem_; }
  std::filesystem::path CertificateFile() const;
  std::filesystem::path CertificateKeyFile() const;

  /// A keyed digest (hexadecimal) of `data` for one `purpose`; serves login signatures and tokens.
  std::string Seal(std::string_view purpose, std::string_view data) const;
  /// Compares a presented seal with the expected one in constant time.
  bool Verify(std::string_view purpose, std::string_view data, std::string_view presented) const;

 private:
  struct RsaKey;
  std::filesystem::path dir_;
  FrameKey default_key_{};
  std::shared_ptr<RsaKey> rsa_;
  std::string modulus_hex_;
  std::string certificate_pem_;
  std::string certificate_key_pem_;
  rt::Bytes secret_;
  std::shared_ptr<RsaKey> store_;
};

}  // namespace standin
