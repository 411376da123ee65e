// The repair of unfinished AVI files: any input is refused with a reason, or
// planned so that the repaired file needs no further repair, holds the frame
// count it was planned with, and is the same whether repaired in memory or
// on disk. A refused or complete file is never changed on disk.
#include "AviHeaders.h"
#include "AviRepair.h"
#include "FuzzSupport.h"

#include <QFile>

namespace {

QByteArray ReadBack(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mivo::AviRepairPlan plan;
    QString error;
    const bool planned = mivo::PlanAviRepair(input, &plan, &error);
    QByteArray repaired = input;
    if (planned) {
        MIVO_FUZZ_CHECK(plan.Frames >= 0);
        MIVO_FUZZ_CHECK(plan.IndexAt >= 0 && plan.IndexAt <= static_cast<std::int64_t>(size));
        mivo::ApplyAviRepair(&repaired, plan);
        mivo::AviRepairPlan again;
        MIVO_FUZZ_CHECK(mivo::PlanAviRepair(repaired, &again, &error));
        MIVO_FUZZ_CHECK(!again.NeedsRepair);
        MIVO_FUZZ_CHECK(again.Frames == plan.Frames);
        mivo::AviStreamInfo info;
        if (mivo::ParseAviHeaders(repaired, repaired.size(), &info)) MIVO_FUZZ_CHECK(info.FrameCount == plan.Frames);
    } else {
        MIVO_FUZZ_CHECK(!error.isEmpty());
    }

    const QString path = mivo::fuzz::WriteInputFile(data, size, QStringLiteral("input.avi"));
    const mivo::AviRepairReport report = mivo::RepairAviFile(path);
    const mivo::AviRepairOutcome expected = !planned            ? mivo::AviRepairOutcome::Refused
                                            : plan.NeedsRepair ? mivo::AviRepairOutcome::Repaired
                                                               : mivo::AviRepairOutcome::NotNeeded;
    MIVO_FUZZ_CHECK(report.Outcome == expected);
    MIVO_FUZZ_CHECK(ReadBack(path) == repaired);
    return 0;
}
