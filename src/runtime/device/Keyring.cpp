/*
 * Wraps libsecret's blocking calls; both methods share one schema and name an entry by its purpose
 * attribute, and a library error is freed here and turned into a plain result.
 */
#include "runtime/device/Keyring.h"

#include <libsecret/secret.h>

namespace rt {

namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.velmora.Secret", SECRET_SCHEMA_NONE, {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}};
  return &schema;
}

}  // namespace

Keyring::Result Keyring::Lookup(const std::string& purpose, std::string& secret) {
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "purpose", purpose.c_str(), nullptr);
  // Tested before the null check: a failed lookup also returns null and would otherwise pass for
  // MISSING, which lets StoreKey put a new key in the keyring.
  if (error) {
    g_error_free(error);
    return Result::UNAVAILABLE;
  }
  if (!found) return Result::MISSING;
  secret = found;
  secret_password_free(found);
  return Result::FOUND;
}

bool Keyring::Store(const std::string& purpose, const std::string& label, const std::string& secret) {
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                                     nullptr, &error, "purpose", purpose.c_str(), nullptr);
  if (error) g_error_free(error);
  return stored && !error;
}

}  // namespace rt
