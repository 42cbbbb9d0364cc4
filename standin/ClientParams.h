// Writes the client params file that leads a client to this stand-in: its endpoints on the
// loopback address, its keys, the French wording it serves and the login e-mail to offer.
// The file carries no password and no login token; being made for this machine alone, it
// does carry the simulated store's signing key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace standin {

struct ClientParams {
  uint16_t https_port = 0;
  uint16_t socket_port = 0;
  std::string default_key_hex;  ///< 64 hexadecimal digits
  std::string server_key;       ///< "3|" and the RSA modulus in hexadecimal
  std::string store_key;        ///< the simulated store's public key, Base64
  std::string store_signer;     ///< its private key, Base64, for the simulated store to sign with
  std::string ad_app_id;        ///< the simulated ad network's application id
  std::string ad_token;         ///< and its security token
  std::string certificate_file;
  std::string login_email;

  std::string BaseAddress() const;
  /// The XML text of the file.
  std::string ToXml() const;
  /// Writes the file (mode 0600); false when that fails.
  bool Write(const std::filesystem::path& file) const;
};

}  // namespace standin
