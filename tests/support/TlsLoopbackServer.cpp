/*
 * Builds a certificate authority and a server certificate in memory, then serves TLS connections
 * one at a time on a background thread. The constructor writes only the authority's certificate to
 * disk, loads the server's certificate and key into the context, and starts the thread last. Each
 * request that gets past the handshake is recorded under the mutex, which lets the test read the
 * list while the thread runs.
 */
#include "support/TlsLoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace vyr::test {

namespace {

// For a self-signed certificate, issuer and certificate are the same object. X509_add_ext stores a
// copy, so the extension made here is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A null issuer makes a self-signed authority, signed with its own key; otherwise issuerKey signs.
// The caller owns the result.
X509* MakeCertificate(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  X509* certificate = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Starting an hour in the past keeps a small clock difference from making the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600L * 24 * 365 * 20);
  X509_set_pubkey(certificate, key);
  X509_NAME* subject = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1,
                             -1, 0);
  X509* signer = issuer ? issuer : certificate;
  X509_set_issuer_name(certificate, X509_get_subject_name(signer));
  if (issuer) {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1");
  } else {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  // Signing comes last because the signature covers every field and extension set above.
  X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256());
  return certificate;
}

}  // namespace

bool CompleteHttpBody(const std::string& request, std::string& body) {
  const std::size_t end = request.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  std::size_t length = 0;
  std::string head = request.substr(0, end);
  // Header names are case-insensitive, so a lowered copy is searched; the body is later cut from
  // the untouched request.
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (const std::size_t at = head.find("content-length:"); at != std::string::npos)
    length = std::stoul(head.substr(at + 15));
  // With the blank line at 40 and a length of 5, 49 bytes are needed: 40, the four separator bytes
  // and the body.
  if (request.size() < end + 4 + length) return false;
  body = request.substr(end + 4, length);
  return true;
}

TlsLoopbackServer::TlsLoopbackServer(const std::string& folder, LoopbackServer::Handler handle)
    : handle_(std::move(handle)) {
  EVP_PKEY* caKey = EVP_EC_gen("P-256");
  EVP_PKEY* serverKey = EVP_EC_gen("P-256");
  X509* ca = MakeCertificate(caKey, "VYR Test CA", nullptr, nullptr, 1);
  X509* server = MakeCertificate(serverKey, "127.0.0.1", ca, caKey, 2);
  caFile_ = folder + "/ca.pem";
  if (std::FILE* file = std::fopen(caFile_.c_str(), "w")) {
    PEM_write_X509(file, ca);
    std::fclose(file);
  }
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(context, server);
  SSL_CTX_use_PrivateKey(context, serverKey);
  context_ = context;
  // The context holds its own references to the certificate and key, so the local ones can go.
  X509_free(server);
  X509_free(ca);
  EVP_PKEY_free(serverKey);
  EVP_PKEY_free(caKey);
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

TlsLoopbackServer::~TlsLoopbackServer() {
  // Set before the shutdown, so that when accept wakes with an error the loop sees the flag and
  // ends. The context is freed only after the join, as the thread uses it.
  stop_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::vector<std::string> TlsLoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TlsLoopbackServer::Serve() {
  while (!stop_) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    pollfd entry{client, POLLIN, 0};
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    // A client that refuses the certificate ends the handshake: no request.
    if (::poll(&entry, 1, 5000) > 0 && SSL_accept(ssl) == 1) {
      std::string request, reply;
      char buffer[4096];
      bool complete = false;
      while (!complete) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
        // The handler gets everything received so far on each pass and returns true once the reply
        // is ready.
        complete = handle_(request, reply);
      }
      {
        // Requests cut off before completion are recorded too, but get no reply.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      if (complete) SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }
}

}  // namespace vyr::test
