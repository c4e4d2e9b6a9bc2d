#pragma once

#include <string>

namespace Engine {

/// A certificate authority made on this machine and a server certificate it signed, as PEM
/// texts. The local HTTPS stand-ins serve the server certificate; clients trust the authority
/// through their CA-file setting. Keys are P-256; nothing here touches the disk.
struct LocalCertificates {
    std::string CaPem;
    std::string CertificatePem;
    std::string PrivateKeyPem;

    /// A fresh authority and a certificate for `host` and 127.0.0.1, valid from an hour ago for
    /// `validDays`. Throws InvalidOperationException when OpenSSL fails.
    static LocalCertificates Make(const std::string& host, int validDays = 30);
};

} // namespace Engine
