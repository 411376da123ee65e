#include "AppTexts.h"

#include "FileErrors.h"

#include <cstdio>

namespace mivo {

TextRecords& Texts() {
    static TextRecords records;
    return records;
}

LanguageFile& CurrentLanguage() {
    static LanguageFile file;
    return file;
}

QtTranslations& QtDialogTexts() {
    static QtTranslations translations;
    return translations;
}

void ApplyFileErrorTexts() {
    QHash<QString, QString> texts;
    for (const QString& key : file_errors::Keys()) texts.insert(key, Texts().MessgeBoxData[key]);
    file_errors::SetTexts(texts);
}

QString TrashErrorText(const QString& file, const QString& detail) {
    if (!detail.isEmpty()) std::fprintf(stderr, "Mivo: %s\n", qPrintable(detail));
    return Texts().MessgeBoxData[QStringLiteral("DeleteFailed_MsgBox")].arg(
        QLatin1Char('"') + file_errors::Shown(file) + QLatin1Char('"'));
}

}  // namespace mivo
