/*
 * Builds two X.509 certificates in memory with OpenSSL: an authority that signs itself and a
 * server certificate signed with the authority's key. Each gets a new key, a body, an issuer and
 * extensions, and is signed last, since the signature covers all the rest. Keys, certificates,
 * extensions and buffers sit in owning pointers, so an exception on the way frees them. The
 * authority's private key is not returned and ends with Make, so nothing more can be signed with
 * it.
 */
#include "engine/platform/LocalCertificates.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Deleter for the owning pointers; the pointer's type picks the matching OpenSSL free function.
struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

// Reports the oldest error in OpenSSL's queue for this thread.
[[noreturn]] void Fail(const char* what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw InvalidOperationException(std::string("Could not make the local certificates (") + what + "): " + text);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        Fail("key");
    return key;
}

// The context names the certificates that computed values are read from: "hash" uses the public
// key of `certificate`, "keyid" the key identifier of `issuer`. Both must be in place before the
// call.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext stores a copy, so the extension made here is still freed by its pointer.
    if (!extension || X509_add_ext(certificate, extension.get(), -1) != 1)
        Fail("extension");
}

Certificate NewCertificate(const std::string& commonName, EVP_PKEY* key, int validDays) {
    Certificate certificate(X509_new());
    if (!certificate)
        Fail("certificate");
    // The field holds the version less one: 2 means version 3, which extensions need.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        Fail("serial");
    serial[0] &= 0x7F; // a positive serial number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Starting an hour back lets a clock that runs a little behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    // Counted in seconds from now: 30 days are 2592000.
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(validDays) * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_pubkey(certificate.get(), key);
    return certificate;
}

std::string Pem(X509* certificate) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        Fail("PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data lies in the BIO's own buffer, so it is copied before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string Pem(EVP_PKEY* key) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        Fail("PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

LocalCertificates LocalCertificates::Make(const std::string& host, int validDays) {
    // The host goes into a comma-separated list of names below, where "a,DNS:b" would turn into
    // two entries.
    if (host.empty() || host.find_first_of(",\r\n") != std::string::npos)
        throw ArgumentException("A local certificate needs a plain host name, got '" + host + "'");
    Key caKey = NewKey();
    Certificate ca = NewCertificate("Tarnvale local authority", caKey.get(), validDays);
    // Issuer and subject are the same name, as a self-signed root needs.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The server certificate's authority key identifier is taken from this one, so it has to be
    // added first.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0)
        Fail("sign authority");

    Key serverKey = NewKey();
    Certificate server = NewCertificate(host, serverKey.get(), validDays);
    // Clients find the signer by this name, so it must equal the authority's subject.
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    const std::string names = "DNS:" + host + ",IP:127.0.0.1";
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, names.c_str());
    if (X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0)
        Fail("sign server");

    return {Pem(ca.get()), Pem(server.get()), Pem(serverKey.get())};
}

} // namespace Engine
