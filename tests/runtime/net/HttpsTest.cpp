/*
 * Checks how HttpClient treats certificates, using a loopback HTTPS server with a freshly made
 * self-signed one. The suite writes the certificate and key to a temporary folder once, and the
 * fixture's server loads them for each test. Requests are refused until that same certificate file
 * is named as an extra authority. An unreadable authority file and a server that does not speak
 * TLS must both come out as security errors.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "LoopbackHttpServer.h"
#include "runtime/net/HttpClient.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr int64_t WAIT_MS = 10000;
constexpr long ONE_DAY_S = 24 * 60 * 60;

/// Writes a self-signed certificate for 127.0.0.1 and its key, as a stand-in server has them.
void MakeCertificate(const fs::path& cert_path, const fs::path& key_path) {
  // The unique_ptrs free the key and certificate on the early returns too, which ASSERT_TRUE takes
  // out of this function.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  ASSERT_TRUE(key && cert);
  // X.509 versions are encoded from zero, so 2 means version 3, the one that permits extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // The validity runs from a day ago to a day ahead, so small clock differences do not matter.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -ONE_DAY_S);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), ONE_DAY_S);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate needs.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  // The address is matched against the alternative name, which therefore holds the IP. CA:TRUE
  // lets the certificate serve as its own authority.
  for (auto [nid, value] :
       {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    ASSERT_TRUE(ext);
    X509_add_ext(cert.get(), ext, -1);
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_EXTENSION_free(ext);
  }
  // The signature covers everything set above, so it has to come last. X509_sign returns the
  // signature's length, or 0 on failure.
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
  FILE* out = std::fopen(cert_path.c_str(), "w");
  ASSERT_TRUE(out);
  PEM_write_X509(out, cert.get());
  std::fclose(out);
  out = std::fopen(key_path.c_str(), "w");
  ASSERT_TRUE(out);
  // Without a cipher the key is written unencrypted, so the server can load it without a password.
  PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
}

/// Real time runs here: the server is a real loopback server. Every wait is on a condition.
class HttpsTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is constructed, which matters because the member secure opens
  // both files in its initializer.
  static void SetUpTestSuite() {
    dir = fs::path(::testing::TempDir()) / ("https-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    MakeCertificate(dir / "cert.pem", dir / "key.pem");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  HttpResponse Fetch(const std::string& url) {
    std::optional<HttpResponse> answer;
    Transfer t = http.Send(HttpRequest::Get(url), [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(loop.RunUntil([&] { return answer.has_value(); }, WAIT_MS));
    return answer.value_or(HttpResponse{});
  }

  static inline fs::path dir;
  // Declared before server, which keeps a pointer to it.
  httplib::SSLServer secure{(dir / "cert.pem").c_str(), (dir / "key.pem").c_str()};
  LoopbackHttpServer server{&secure, "https"};
  RealClock clock;
  Loop loop{clock};
  HttpClient http{loop};
};

TEST_F(HttpsTest, UnknownCertificateIsRefused) {
  HttpResponse r = Fetch(server.Url("/hello"));
  EXPECT_EQ(r.error, HttpError::Security) << r.error_text;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpsTest, ExtraTrustedAuthorityLetsTheRequestThrough) {
  // The setting belongs to this test's own client, so it does not carry over to the others.
  http.SetExtraCaFile((dir / "cert.pem").string());
  HttpResponse r = Fetch(server.Url("/hello"));
  EXPECT_TRUE(r.Answered()) << r.error_text;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.Text(), "hello");
}

TEST_F(HttpsTest, UnreadableAuthorityFileIsASecurityFailure) {
  http.SetExtraCaFile((dir / "none.pem").string());
  EXPECT_EQ(Fetch(server.Url("/hello")).error, HttpError::Security);
}

TEST_F(HttpsTest, PlainServerBehindAnHttpsAddressIsASecurityFailure) {
  // The fixture's HTTPS server plays no part here: the https address leads to a plain HTTP port,
  // where the TLS handshake fails.
  LoopbackHttpServer plain;
  EXPECT_EQ(Fetch("https://127.0.0.1:" + std::to_string(plain.Port()) + "/hello").error, HttpError::Security);
}

}  // namespace
}  // namespace rt
