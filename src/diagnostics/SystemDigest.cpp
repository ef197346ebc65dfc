/*
 * Hashes the JSON text that CSystemJsonWriter gives for its Design content, so the digest follows
 * only what that content holds; the hex is lower case from toHex.
 */
#include "diagnostics/SystemDigest.h"

#include "model/SystemJsonWriter.h"

#include <QCryptographicHash>

std::string SystemSha256(const CSystem& system) {
    return Sha256Hex(CSystemJsonWriter::Write(system, CSystemJsonWriter::EContent::Design));
}

std::string Sha256Hex(const std::string& strBytes) {
    const QByteArray abHash = QCryptographicHash::hash(
        QByteArrayView(strBytes.data(), static_cast<qsizetype>(strBytes.size())),
        QCryptographicHash::Sha256);
    return abHash.toHex().toStdString();
}
