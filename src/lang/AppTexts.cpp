#include "AppTexts.h"

namespace mivo {

TextRecords& Texts() {
    static TextRecords records;
    return records;
}

LanguageFile& CurrentLanguage() {
    static LanguageFile file;
    return file;
}

}  // namespace mivo
