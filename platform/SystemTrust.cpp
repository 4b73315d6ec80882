/*
 * Verifies a server's certificate chain with OpenSSL. The first certificate is the one to verify,
 * and the rest go in as untrusted helpers for building a path to the store. Purpose and host are
 * set on the context before X509_verify_cert runs, so that one call judges chain, usage and name
 * together. A failure on the way, parsing and allocation included, gives false.
 */
#include "platform/SystemTrust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace platform {
namespace {

struct Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
    void operator()(STACK_OF(X509) * chain) const { sk_X509_pop_free(chain, X509_free); }
};

// Null when the bytes do not parse. d2i_X509 advances the pointer it is given, hence the local
// one.
std::unique_ptr<X509, Free> Parse(const std::string& der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return std::unique_ptr<X509, Free>(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
}

bool NameTheHost(X509_STORE_CTX* context, const std::string& host) {
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
    // Strips the brackets of an IPv6 address: "[::1]" becomes "::1".
    const std::string bare =
        host.size() > 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
    // The address form is tried first; a host name does not parse as one and falls through to the
    // name check.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, bare.c_str()) == 1) {
        return true;
    }
    return X509_VERIFY_PARAM_set1_host(param, bare.c_str(), bare.size()) == 1;
}

}  // namespace

bool SystemTrustsChain(const std::vector<std::string>& derChain, const std::string& host) {
    if (derChain.empty() || host.empty()) {
        return false;
    }
    // The context refers to the other three objects, so it is declared last and destroyed first.
    const auto leaf = Parse(derChain.front());
    const std::unique_ptr<STACK_OF(X509), Free> sent(sk_X509_new_null());
    const std::unique_ptr<X509_STORE, Free> store(X509_STORE_new());
    const std::unique_ptr<X509_STORE_CTX, Free> context(X509_STORE_CTX_new());
    if (!leaf || !sent || !store || !context || X509_STORE_set_default_paths(store.get()) != 1) {
        return false;
    }
    for (std::size_t n = 1; n < derChain.size(); ++n) {
        auto certificate = Parse(derChain[n]);
        // A failed push leaves the certificate with its unique_ptr, which frees it.
        if (!certificate || sk_X509_push(sent.get(), certificate.get()) == 0) {
            return false;
        }
        certificate.release();  // the stack owns it now
    }
    return X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), sent.get()) == 1 &&
           X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER) == 1 &&
           NameTheHost(context.get(), host) && X509_verify_cert(context.get()) == 1;
}

}  // namespace platform
