#pragma once
// The interface texts in force: filled by the main window when a language is
// applied, read by every window and dialog when it is created or shown. They
// are the application's language (AppLanguage.h). User-interface thread only.
#include "QtTranslations.h"
#include "TextRecords.h"

namespace mivo {

TextRecords& Texts();
LanguageFile& CurrentLanguage();
// Qt's own dialogs in the language in force.
QtTranslations& QtDialogTexts();

// Hands the texts of file errors in the language in force to the picture
// readers and writers (which may run on other threads).
void ApplyFileErrorTexts();

// What the user is told when `file` could not be moved to the trash; the
// reason (`detail`, in the words of the system) goes to standard error.
QString TrashErrorText(const QString& file, const QString& detail);

}  // namespace mivo
