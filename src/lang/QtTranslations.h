#pragma once
// Qt's own texts in the interface language: its file, print, page set-up
// and colour dialogs and its standard buttons, from the translations Qt
// installs (qtbase_<locale>.qm). User-interface thread.
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>

namespace mivo {

// The locale of Qt's translations for an interface language (a name of
// kLanguages, e.g. "German" -> "de"); empty for a name we do not know.
QString QtLocaleOf(const QString& languageName);

class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the translation in force by that of `languageName`. English
    // needs none. False when Qt's translation for it is not installed in
    // `folder`: Qt's dialogs are then English.
    bool Apply(const QString& languageName,
               const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The file in force; empty when none.
    QString FileName() const { return translator_ ? translator_->filePath() : QString(); }

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace mivo
