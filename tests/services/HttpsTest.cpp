/*
 * Checks that the client accepts a TLS server only when its certificate is both trusted and issued
 * for the host being called. Each test calls Serve, which makes a fresh certificate in the test
 * folder and starts a server with it on its own thread. The test then sends a request, with or
 * without that certificate as its CA file, and settles it before reading the result. TearDown
 * stops the server and joins the thread before the base fixture is torn down.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "ServicesTestSupport.h"
#include "platform/services/Http.h"

namespace Rz::Test {
namespace {

// Writes a self-signed certificate for `altName` (e.g. "IP:127.0.0.1") and its key as PEM.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath, const char* altName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Dated a minute back, so the certificate is already valid when the handshake checks it, and
    // good for an hour.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("rerizor test"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The alternative name is what the host check compares, since the common name here is no host.
    // CA:TRUE lets the same certificate act as the trusted root when a test passes it as the CA
    // file.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, altName},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) return false;
        // The certificate takes its own copy, so the extension is freed right after.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    ok = ok && c && k && PEM_write_X509(c, cert) &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

class HttpsTest : public ServicesTest {
  protected:
    // Serves "secure" over TLS with a certificate for `altName`; the port, or -1.
    int Serve(const char* altName) {
        cert = folder + "/cert.pem";
        std::string key = folder + "/key.pem";
        if (!MakeCertificate(cert, key, altName)) return -1;
        server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        server->Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known here without waiting for
        // it.
        int port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // Waits at most about a second, in 2 ms steps, for the server to begin listening.
        for (int i = 0; i < 500 && !server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return port;
    }
    void TearDown() override {
        // Stopping makes the listening call return; joining first would wait forever. Both checks
        // allow for a test in which Serve failed before the server or the thread existed.
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        ServicesTest::TearDown();
    }

    std::string cert;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
};

TEST_F(HttpsTest, UntrustedCertificateIsRefused) {
    int port = Serve("IP:127.0.0.1");
    ASSERT_GT(port, 0);
    // Default options name no CA file, so nothing vouches for the self-signed certificate.
    auto req = Http::Get("https://127.0.0.1:" + std::to_string(port) + "/secure");
    Settle();
    EXPECT_EQ(req->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(req->Error(), "SSL CA certificate error");
}

TEST_F(HttpsTest, TrustedCertificateWorksOnlyForItsHost) {
    int port = Serve("IP:127.0.0.1");
    ASSERT_GT(port, 0);
    HttpOptions trust;
    trust.caFile = cert;
    auto req = Http::Get("https://127.0.0.1:" + std::to_string(port) + "/secure", {}, trust);
    Settle();
    EXPECT_EQ(req->Result(), HttpResult::Success) << req->Error();
    EXPECT_EQ(req->Text(), "secure");
}

TEST_F(HttpsTest, CertificateForAnotherHostIsRefused) {
    // The certificate is trusted this time, so only the name is wrong: it covers other.example
    // while the request goes to 127.0.0.1. The message is the same as for an untrusted
    // certificate.
    int port = Serve("DNS:other.example");
    ASSERT_GT(port, 0);
    HttpOptions trust;
    trust.caFile = cert;
    auto req = Http::Get("https://127.0.0.1:" + std::to_string(port) + "/secure", {}, trust);
    Settle();
    EXPECT_EQ(req->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(req->Error(), "SSL CA certificate error");
}

}  // namespace
}  // namespace Rz::Test
