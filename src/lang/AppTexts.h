#pragma once
// The interface texts in force: filled by the main window when a language is
// applied, read by every window and dialog when it is created or shown.
// User-interface thread only.
#include "TextRecords.h"

namespace mivo {

TextRecords& Texts();
LanguageFile& CurrentLanguage();

}  // namespace mivo
