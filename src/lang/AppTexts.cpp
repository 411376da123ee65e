/*
 * Finds the application's one AppLanguage by object name among the QCoreApplication's direct
 * children, making it on first use, and routes the global text accessors to its members. It also
 * hands file-error texts to file_errors and builds the trash-failure message.
 */
#include "AppTexts.h"

#include "AppLanguage.h"
#include "FileErrors.h"

#include <QCoreApplication>

#include <cstdio>

namespace mivo {

namespace {
constexpr char kObjectName[] = "mivo-app-language";
}  // namespace

AppLanguage::AppLanguage(QCoreApplication* app) : QObject(app) { setObjectName(QLatin1String(kObjectName)); }

AppLanguage& AppLanguage::Of() {
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    // Found by name, so the object made at start-up and one made here on first use are the same.
    auto* language = app->findChild<QObject*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    if (!language) language = new AppLanguage(app);
    return *static_cast<AppLanguage*>(language);
}

TextRecords& Texts() { return AppLanguage::Of().Texts; }

LanguageFile& CurrentLanguage() { return AppLanguage::Of().File; }

QtTranslations& QtDialogTexts() { return AppLanguage::Of().QtDialogs; }

void ApplyFileErrorTexts() {
    QHash<QString, QString> texts;
    for (const QString& key : file_errors::Keys()) texts.insert(key, Texts().MessgeBoxData[key]);
    file_errors::SetTexts(texts);
}

QString TrashErrorText(const QString& file, const QString& detail) {
    // The user sees only the quoted file name filled into the message's placeholder.
    if (!detail.isEmpty()) std::fprintf(stderr, "Mivo: %s\n", qPrintable(detail));
    return Texts().MessgeBoxData[QStringLiteral("DeleteFailed_MsgBox")].arg(
        QLatin1Char('"') + file_errors::Shown(file) + QLatin1Char('"'));
}

}  // namespace mivo
