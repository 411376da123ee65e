// The camera pair file (Sys/CameraIds.txt): any text gives only well-formed
// pairs, lower case, and no more pairs than the text has lines.
#include "DeviceList.h"
#include "FuzzSupport.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QRegularExpression vid(QStringLiteral("^vid_[0-9a-f]{4}$"));
    static const QRegularExpression pid(QStringLiteral("^pid_[0-9a-f]{4}$"));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<mivo::IdPair> pairs = mivo::ParseIdPairs(text);
    MIVO_FUZZ_CHECK(pairs.size() <= text.count(QLatin1Char('\n')) + 1);
    for (const mivo::IdPair& pair : pairs) {
        MIVO_FUZZ_CHECK(vid.match(pair.vendorId).hasMatch());
        MIVO_FUZZ_CHECK(pid.match(pair.productId).hasMatch());
    }
    return 0;
}
