// The INI reader (settings and language files): decoding any bytes and parsing
// the text must not fail, and what is read must survive being written and
// read again unchanged (a setting must not drift each time the file is saved).
// Bytes that the strict decoder of the file reader accepts decode the same way.
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mivo::IniFile first;
    first.Parse(mivo::IniFile::DecodeText(bytes));

    // What the file reader takes as text reads as the lenient decoder reads it.
    QString strict;
    if (mivo::DecodeStrictText(bytes, &strict)) MIVO_FUZZ_CHECK(strict == mivo::IniFile::DecodeText(bytes));

    // Every name read is found again, and its value reads as a number or the default.
    for (const QString& section : first.Sections()) {
        MIVO_FUZZ_CHECK(first.HasSection(section));
        for (const QString& key : first.Keys(section)) {
            MIVO_FUZZ_CHECK(first.HasKey(section, key));
            (void)first.ReadInteger(section, key, 7);
            (void)first.ReadBool(section, key, true);
        }
    }

    // Saved as UTF-8 and read back, the file gives the same sections, keys and values.
    const QString text = first.ToText();
    mivo::IniFile second;
    second.Parse(mivo::IniFile::DecodeText(text.toUtf8()));
    MIVO_FUZZ_CHECK(second.Sections() == first.Sections());
    for (const QString& section : first.Sections()) {
        MIVO_FUZZ_CHECK(second.Keys(section) == first.Keys(section));
        for (const QString& key : first.Keys(section))
            MIVO_FUZZ_CHECK(second.ReadString(section, key) == first.ReadString(section, key));
    }
    MIVO_FUZZ_CHECK(second.ToText() == text);
    return 0;
}
