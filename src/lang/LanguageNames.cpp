/*
 * Maps the system's POSIX locale to one of the ten interface languages through four-hex-digit
 * locale identifiers. SystemPosixLocale reads the environment, LocaleIdFromPosix turns its value
 * into an identifier through a fixed table, and LanguageForLocaleId picks the listed language
 * whose identifier matches and which the caller says is offered, falling back to English.
 */
#include "LanguageNames.h"

namespace mivo {

// Identifiers are lower-case hex because LanguageForLocaleId lowers its input before comparing.
const std::array<LanguageEntry, 10> kLanguages = {{
    {"English", "Lang_English", "0409", "en"},
    {"ChineseTraditional", "Lang_ChineseTradition", "0404", "zh_TW"},
    {"ChineseSimplified", "Lang_ChineseSimplified", "0804", "zh_CN"},
    {"Japanese", "Lang_Japanese", "0411", "ja"},
    {"German", "Lang_German", "0407", "de"},
    {"Russian", "Lang_Russian", "0419", "ru"},
    {"Korean", "Lang_Korean", "0412", "ko"},
    {"Polish", "Lang_Polish", "0415", "pl"},
    {"Spanish", "Lang_Spanish", "0c0a", "es"},
    {"French", "Lang_French", "040c", "fr"},
}};

namespace {
// POSIX language_REGION to the system language identifier. A bare language
// (no region) takes its main country. Regions we do not list have their own
// identifiers, which no language file matches, so they end in English.
struct PosixId {
    const char* Posix;
    const char* Id;
};
constexpr PosixId kPosixIds[] = {
    {"en_US", "0409"}, {"en", "0409"},    {"en_GB", "0809"}, {"en_AU", "0c09"}, {"en_CA", "1009"},
    {"zh_TW", "0404"}, {"zh_CN", "0804"}, {"zh", "0804"},    {"zh_HK", "0c04"}, {"zh_SG", "1004"},
    {"ja_JP", "0411"}, {"ja", "0411"},    {"de_DE", "0407"}, {"de", "0407"},    {"de_CH", "0807"},
    {"de_AT", "0c07"}, {"ru_RU", "0419"}, {"ru", "0419"},    {"ko_KR", "0412"}, {"ko", "0412"},
    {"pl_PL", "0415"}, {"pl", "0415"},    {"es_ES", "0c0a"}, {"es", "0c0a"},    {"es_MX", "080a"},
    {"fr_FR", "040c"}, {"fr", "040c"},    {"fr_BE", "080c"}, {"fr_CA", "0c0c"}, {"fr_CH", "100c"},
};
}  // namespace

QString LocaleIdFromPosix(const QString& posixLocale) {
    QString name = posixLocale;
    // Drop ".codeset" and "@modifier".
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    for (const PosixId& p : kPosixIds)
        if (name.compare(QLatin1String(p.Posix), Qt::CaseInsensitive) == 0) return QLatin1String(p.Id);
    return {};
}

QString SystemPosixLocale() {
    // The first non-empty variable wins, in the POSIX order; all empty gives an empty string.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty()) return value;
    }
    return {};
}

QString LanguageForLocaleId(const QString& localeId,
                            const std::function<bool(const QString&)>& offered) {
    // Lowered so "0C0A" still matches Spanish. An empty or unmatched identifier, or a language not
    // offered, ends in English, which is returned without asking `offered`.
    const QString id = localeId.toLower();
    for (const LanguageEntry& lang : kLanguages)
        if (id == QLatin1String(lang.LocaleId) && offered(QLatin1String(lang.Name)))
            return QLatin1String(lang.Name);
    return QStringLiteral("English");
}

}  // namespace mivo
