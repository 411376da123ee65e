/*
 * Maps an interface language name to the locale of Qt's own translation, and keeps at most one
 * QTranslator for it installed on the application; each Apply removes the one before loading the
 * next.
 */
#include "QtTranslations.h"

#include "LanguageNames.h"

#include <QCoreApplication>
#include <QLocale>

namespace mivo {

QString QtLocaleOf(const QString& languageName) {
    for (const LanguageEntry& lang : kLanguages)
        if (languageName == QLatin1String(lang.Name)) return QString::fromLatin1(lang.QtLocale);
    return {};
}

QtTranslations::~QtTranslations() {
    // Kept for the program's life, it may outlive the application object.
    if (translator_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_.get());
}

bool QtTranslations::Apply(const QString& languageName, const QString& folder) {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QString locale = QtLocaleOf(languageName);
    // Unknown names and English both leave no translator installed, yet report success.
    if (locale.isEmpty() || locale == QLatin1String("en")) return true;  // Qt's own texts are English
    auto translator = std::make_unique<QTranslator>();
    // On a failed load the previous translator is already removed, so Qt's texts stay English.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

}  // namespace mivo
