#include "standin/ServerKeys.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/codec/Base64.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/device/AtomicFile.h"

namespace standin {

namespace {

constexpr size_t MAX_KEY_FILE_BYTES = 64 * 1024;
constexpr size_t SECRET_BYTES = 32;
/// At most this many workers search for a large RSA key at once.
constexpr unsigned KEY_SEARCHERS = 4;
// Ten years of 365 days; in seconds that is 315360000, which still fits a 32-bit long where
// MakeCertificate multiplies it out.
constexpr long CERTIFICATE_DAYS = 3650;
constexpr const char* DEFAULT_KEY_FILE = "default.key";
constexpr const char* SECRET_FILE = "secret.key";
constexpr const char* STORE_KEY_FILE = "store-rsa.pem";
constexpr const char* RSA_FILE = "server-rsa.pem";
constexpr const char* CERT_FILE = "tls-cert.pem";
constexpr const char* CERT_KEY_FILE = "tls-key.pem";

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

std::string FileError(const std::filesystem::path& file, std::string_view what) {
  return file.string() + ": " + std::string(what);
}

// Empty for a missing file and for one that cannot be read alike; a caller that must tell them
// apart has to look at the file system itself.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  rt::AtomicFile::ClearStaleTemporaries(file);  // left by a run that was killed while it wrote
  auto bytes = rt::AtomicFile::Read(file, MAX_KEY_FILE_BYTES);
  if (!bytes) return std::nullopt;
  return rt::AsText(*bytes);
}

bool WriteText(const std::filesystem::path& file, std::string_view text) {
  return rt::AtomicFile::Write(file, rt::AsBytes(text));
}

std::string PemOfKey(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  // `data` will point into the BIO's own memory, so the text is copied into the result before the
  // BIO is freed.
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size_t(n));
}

PKey KeyOfPem(const std::string& pem) {
  // The BIO reads straight from `pem` without copying it, so the string must live until the key is
  // parsed. Text that holds no private key gives a null key.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())), BIO_free);
  return PKey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
}

bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject, because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so this one is freed whether or not adding it worked.
  X509_EXTENSION_free(ext);
  return ok;
}

/// A self-signed certificate for the loopback address and "localhost".
std::optional<std::string> MakeCertificate(EVP_PKEY* key) {
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  // The field counts from zero: 2 means version 3, the one that allows the extensions added below.
  X509_set_version(cert.get(), 2);
  rt::Bytes serial = rt::SecureRandom::Draw(16);
  // With the top bit clear, the serial is encoded as a positive integer without an extra leading
  // zero byte, and so fits in 16 bytes.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial.data(), int(serial.size()), nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Valid from an hour ago, so a client whose clock runs slightly behind does not find the
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), CERTIFICATE_DAYS * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Velmora stand-in"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // `name` belongs to the certificate and is copied here, so both of its entries must be in place
  // first. Issuer and subject must be equal for a self-signed certificate.
  X509_set_issuer_name(cert.get(), name);
  // Must follow X509_set_pubkey, since the "hash" identifier is computed from the public key. The
  // certificate is marked as an authority so that a client can be given it as its own trust root.
  const bool extended = AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                        AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                        AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
                        AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") &&
                        AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers every field and extension set before it.
  if (!extended || X509_sign(cert.get(), key, EVP_sha256()) == 0) return std::nullopt;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(bio.get(), cert.get());
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size_t(n));
}

std::string ModulusHex(EVP_PKEY* key) {
  BIGNUM* n = nullptr;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1) return "";
  // A fixed width of RSA_BITS / 8 bytes, 64 for 512 bits, so the text always has 128 digits; a
  // shorter number would be padded with zeros on the left.
  rt::Bytes bytes(size_t(ServerKeys::RSA_BITS / 8));
  BN_bn2binpad(n, bytes.data(), int(bytes.size()));
  BN_free(n);
  return rt::Hex::Encode(bytes);
}

/// Reads a file of hexadecimal bytes, or makes one of `count` random bytes.
std::optional<rt::Bytes> LoadOrMakeBytes(const std::filesystem::path& file, size_t count, std::string* error) {
  if (auto text = ReadText(file)) {
    while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
    // A wrong length counts as damage too: a secret of 32 bytes must be exactly 64 digits once
    // trailing white space is gone.
    auto bytes = rt::Hex::Decode(*text);
    if (bytes && bytes->size() == count) return bytes;
    *error = FileError(file, "damaged key file");
    return std::nullopt;
  }
  // The file exists but could not be read. Making new bytes now would overwrite a key that may
  // only be out of reach for the moment.
  if (std::filesystem::exists(file)) {
    *error = FileError(file, "cannot read the key file");
    return std::nullopt;
  }
  rt::Bytes bytes = rt::SecureRandom::Draw(count);
  // The line break ends the file as ordinary text; the trimming loop above takes it off again on
  // the next load.
  if (!WriteText(file, rt::Hex::Encode(bytes) + "\n")) {
    *error = FileError(file, "cannot write the key file");
    return std::nullopt;
  }
  return bytes;
}

/// Reads a private key in PEM form, or makes one with `make` and stores it.
PKey LoadOrMakeKey(const std::filesystem::path& file, EVP_PKEY* (*make)(), std::string* error) {
  if (auto pem = ReadText(file)) {
    PKey key = KeyOfPem(*pem);
    if (!key) *error = FileError(file, "damaged private key");
    // Null when the text was damaged, with `error` already set, so callers need only test the key.
    return key;
  }
  PKey key(make(), EVP_PKEY_free);
  // A key that cannot be stored is given up, because the next start would have to make a different
  // one.
  if (!key || !WriteText(file, PemOfKey(key.get()))) {
    *error = FileError(file, "cannot make or write the private key");
    return PKey(nullptr, EVP_PKEY_free);
  }
  return key;
}

/// One worker's try at an RSA key of `bits` bits; nothing when it failed or `given_up` was set first.
EVP_PKEY* TryRsaKey(int bits, std::atomic<bool>& given_up) {
  using Context = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
  Context ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0)
    return nullptr;
  // The search for primes asks this now and then whether to go on.
  EVP_PKEY_CTX_set_app_data(ctx.get(), &given_up);
  // Returning 0 makes OpenSSL abandon the generation. The callback is a plain function pointer and
  // can capture nothing, so the flag travels as the context's application data.
  EVP_PKEY_CTX_set_cb(ctx.get(), [](EVP_PKEY_CTX* c) {
    return static_cast<std::atomic<bool>*>(EVP_PKEY_CTX_get_app_data(c))->load() ? 0 : 1;
  });
  EVP_PKEY* key = nullptr;
  return EVP_PKEY_keygen(ctx.get(), &key) > 0 ? key : nullptr;
}

/// An RSA key of `bits` bits, searched for by several workers at once, of which the first to
/// find one wins and the others give up. How long the search for a large key's primes takes
/// varies widely from key to key, and the first of several comes much sooner than one alone.
EVP_PKEY* MakeRsaKeyOfBits(int bits) {
  std::atomic<bool> found{false};
  std::mutex lock;
  EVP_PKEY* winner = nullptr;
  auto search = [&] {
    // The long search runs outside the lock; only the choice of the winner below is serialised.
    EVP_PKEY* key = TryRsaKey(bits, found);
    const std::lock_guard<std::mutex> hold(lock);
    // Two workers can finish before either sees `found`. The first to take the lock wins and the
    // other frees its key.
    if (key && !winner) {
      winner = key;
      found = true;
    } else if (key) {
      EVP_PKEY_free(key);
    }
  };
  std::vector<std::thread> helpers;
  // hardware_concurrency may return 0 when the number is unknown; that counts as one core.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  try {
    while (helpers.size() + 1 < std::min(cores, KEY_SEARCHERS)) helpers.emplace_back(search);
  } catch (const std::system_error&) {
    // Fewer workers search, or this thread alone.
  }
  // This thread searches too: 8 cores give three helpers and this one, a single core gives this
  // one alone. It also makes sure of one search if no helper could be started.
  search();
  // The helpers use this function's local variables, so all must end before it returns. After the
  // joins `winner` can be read without the lock; it is null if every search failed.
  for (std::thread& helper : helpers) helper.join();
  return winner;
}

// EVP_PKEY_Q_keygen takes the RSA size as a variadic argument of type size_t, so the cast is
// needed: an int would be read with the wrong type.
EVP_PKEY* MakeRsaKey() { return EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(ServerKeys::RSA_BITS)); }
EVP_PKEY* MakeStoreKey() { return MakeRsaKeyOfBits(ServerKeys::STORE_RSA_BITS); }
EVP_PKEY* MakeCertificateKey() { return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); }

}  // namespace

// Held through shared pointers, so copies of ServerKeys share one key, which is freed with the
// last of them.
struct ServerKeys::RsaKey {
  PKey key{nullptr, EVP_PKEY_free};
};

std::optional<ServerKeys> ServerKeys::LoadOrCreate(const std::filesystem::path& dir, std::string* error) {
  std::string ignored;
  // Lets the code below write to `error` without testing it each time.
  if (!error) error = &ignored;
  ServerKeys keys;
  keys.dir_ = dir;
  auto default_key = LoadOrMakeBytes(dir / DEFAULT_KEY_FILE, keys.default_key_.size(), error);
  // Skipped when the first file failed, so the message about that file is not overwritten.
  auto secret = default_key ? LoadOrMakeBytes(dir / SECRET_FILE, SECRET_BYTES, error) : std::nullopt;
  if (!secret) return std::nullopt;
  std::copy(default_key->begin(), default_key->end(), keys.default_key_.begin());
  keys.secret_ = std::move(*secret);

  keys.rsa_ = std::make_shared<RsaKey>();
  keys.rsa_->key = LoadOrMakeKey(dir / RSA_FILE, MakeRsaKey, error);
  if (!keys.rsa_->key) return std::nullopt;
  // A stored file may hold any kind of private key. ModulusHex and DecryptLoginKey both count on
  // exactly RSA_BITS, so this check must come before the modulus is taken.
  if (EVP_PKEY_get_base_id(keys.rsa_->key.get()) != EVP_PKEY_RSA ||
      EVP_PKEY_get_bits(keys.rsa_->key.get()) != RSA_BITS) {
    *error = FileError(dir / RSA_FILE, "not a 512-bit RSA key");
    return std::nullopt;
  }
  keys.modulus_hex_ = ModulusHex(keys.rsa_->key.get());
  keys.store_ = std::make_shared<RsaKey>();
  keys.store_->key = LoadOrMakeKey(dir / STORE_KEY_FILE, MakeStoreKey, error);
  if (!keys.store_->key) return std::nullopt;

  PKey tls_key = LoadOrMakeKey(dir / CERT_KEY_FILE, MakeCertificateKey, error);
  if (!tls_key) return std::nullopt;
  keys.certificate_key_pem_ = PemOfKey(tls_key.get());
  if (auto pem = ReadText(dir / CERT_FILE)) {
    keys.certificate_pem_ = *pem;
  } else {
    // The TLS key must be loaded before this, since the certificate contains its public half and
    // is signed with it.
    auto made = MakeCertificate(tls_key.get());
    if (!made || !WriteText(dir / CERT_FILE, *made)) {
      *error = FileError(dir / CERT_FILE, "cannot make or write the certificate");
      return std::nullopt;
    }
    keys.certificate_pem_ = *made;
  }
  return keys;
}

std::string ServerKeys::PublicKeyText() const { return std::string(KEY_ID) + "|" + modulus_hex_; }

std::filesystem::path ServerKeys::CertificateFile() const { return dir_ / CERT_FILE; }

std::filesystem::path ServerKeys::CertificateKeyFile() const { return dir_ / CERT_KEY_FILE; }

std::optional<FrameKey> ServerKeys::DecryptLoginKey(std::string_view kv, std::string_view kd_hex) const {
  auto block = rt::Hex::Decode(kd_hex);
  // The key id must be the one that PublicKeyText announces, and the block as long as the modulus:
  // 64 bytes, or 128 hexadecimal digits.
  if (kv != KEY_ID || !block || block->size() != size_t(RSA_BITS / 8)) return std::nullopt;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(rsa_->key.get(), nullptr),
                                                                  EVP_PKEY_CTX_free);
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
    return std::nullopt;
  rt::Bytes plain(block->size());
  // Goes in as the room in `plain` and comes out as the length of the decrypted text.
  size_t length = plain.size();
  if (EVP_PKEY_decrypt(ctx.get(), plain.data(), &length, block->data(), block->size()) != 1) return std::nullopt;
  FrameKey key{};
  // The padding allows texts of several lengths, so anything but a whole frame key is refused
  // here; nothing is cut or filled up.
  if (length != key.size()) return std::nullopt;
  std::copy(plain.begin(), plain.begin() + long(length), key.begin());
  return key;
}

std::string ServerKeys::Seal(std::string_view purpose, std::string_view data) const {
  // The line break separates the purpose from the data, so that a seal made for one purpose does
  // not fit another. This holds as long as no purpose contains a line break itself.
  const std::string message = std::string(purpose) + "\n" + std::string(data);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret_.data(), int(secret_.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &length);
  return rt::Hex::Encode(rt::ByteView(digest, length));
}

std::string ServerKeys::StorePublicKeyBase64() const {
  // Starting from null makes OpenSSL allocate the buffer, which then has to be released with
  // OPENSSL_free.
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(store_->key.get(), &der);
  if (length <= 0) return "";
  std::string text = rt::Base64::Encode(rt::ByteView(der, size_t(length)));
  OPENSSL_free(der);
  return text;
}

std::string ServerKeys::StorePrivateKeyBase64() const {
  std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(EVP_PKEY2PKCS8(store_->key.get()),
                                                                                 PKCS8_PRIV_KEY_INFO_free);
  unsigned char* der = nullptr;
  const int length = info ? i2d_PKCS8_PRIV_KEY_INFO(info.get(), &der) : 0;
  if (length <= 0) return "";
  std::string text = rt::Base64::Encode(rt::ByteView(der, size_t(length)));
  // Wipes the binary private key before releasing it, unlike the plain OPENSSL_free that is enough
  // for the public one.
  OPENSSL_clear_free(der, size_t(length));
  return text;
}

bool ServerKeys::VerifyStoreSignature(std::string_view data, std::string_view sign) const {
  auto signature = rt::Base64::Decode(sign);
  if (!signature || signature->empty()) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Both calls return 1 only for success; a mismatch is 0 and an error may be negative, so the
  // results are compared with 1 and not used as truth values.
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, store_->key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                          reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

bool ServerKeys::Verify(std::string_view purpose, std::string_view data, std::string_view presented) const {
  const std::string expected = Seal(purpose, data);
  // The lengths are compared first because CRYPTO_memcmp reads expected.size() bytes from both
  // sides. Its running time does not depend on where the texts differ, so it tells nothing about
  // how much of a seal was right.
  return presented.size() == expected.size() && CRYPTO_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

}  // namespace standin
