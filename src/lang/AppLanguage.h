#pragma once
// The interface language in force: its texts, its language file (the font
// and the captions) and the translation of Qt's own dialogs. The application
// owns one: the start-up makes it as a child of the QApplication, and the
// windows reach it through the application (Texts(), CurrentLanguage() and
// QtDialogTexts() in AppTexts.h). User-interface thread only.
#include "QtTranslations.h"
#include "TextRecords.h"

#include <QObject>

class QCoreApplication;

namespace mivo {

class AppLanguage : public QObject {
public:
    // Owned by `app`, which finds it again by its name.
    explicit AppLanguage(QCoreApplication* app);

    // The application's language. A program whose start-up made none (a
    // test or benchmark program) gets one, owned by its application, on first
    // use.
    static AppLanguage& Of();

    TextRecords Texts;
    LanguageFile File;
    QtTranslations QtDialogs;
};

}  // namespace mivo
