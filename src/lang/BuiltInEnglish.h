#pragma once
// The English texts built into the program from English.ini at build time:
// the last fallback, so every caption and button has a text whatever the
// language files hold. LanguageFile::Read also fills each key that a
// language file lacks from them (the font keys excepted: a file without them
// is damaged and not loaded).
#include "TextRecords.h"

#include <QByteArray>

namespace mivo {

// The bytes of English.ini as it was when the program was built.
QByteArray BuiltInEnglishBytes();

// The built-in English as a loaded language file; fills records.
LanguageFile BuiltInEnglish(TextRecords& records);

}  // namespace mivo
