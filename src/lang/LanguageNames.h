#pragma once
// The ten interface languages and how the system locale chooses one.
#include <QString>
#include <array>
#include <functional>

namespace mivo {

struct LanguageEntry {
    const char* Name;      // file name and section name
    const char* MenuItem;  // object name of its Language menu item
    const char* LocaleId;  // four hex digits of the matching system language
    const char* QtLocale;  // the locale of Qt's own translations ("de", "zh_TW")
};

extern const std::array<LanguageEntry, 10> kLanguages;

// The language identifier (four lower-case hex digits) of a POSIX locale name
// such as "de_DE.UTF-8" or "zh_TW"; empty when we know no identifier for it.
QString LocaleIdFromPosix(const QString& posixLocale);
// The locale of the messages, from LC_ALL, LC_MESSAGES or LANG (first set wins).
QString SystemPosixLocale();
// The first language whose identifier matches (case-insensitive) and which is
// offered; "English" when none does.
QString LanguageForLocaleId(const QString& localeId,
                            const std::function<bool(const QString&)>& offered);

}  // namespace mivo
