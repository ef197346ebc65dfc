#include "diagnostics/SystemDigest.h"

#include "model/SystemJsonWriter.h"

#include <QCryptographicHash>

std::string SystemSha256(const CSystem& system) {
    const std::string strText =
        CSystemJsonWriter::Write(system, CSystemJsonWriter::EContent::Design);
    const QByteArray abHash = QCryptographicHash::hash(
        QByteArrayView(strText.data(), static_cast<qsizetype>(strText.size())),
        QCryptographicHash::Sha256);
    return abHash.toHex().toStdString();
}
