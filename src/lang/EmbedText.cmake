# Writes a C++ source that holds the bytes of INPUT as the body of FUNCTION
# (returning a QByteArray), so a text file of resources/ is built into the
# program. Run as: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P EmbedText.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line per 16 bytes keeps the generated file readable in a debugger.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Generated at build time from ${name}; edit that file instead.
#include <QByteArray>

namespace mivo {

namespace {
const unsigned char kBytes[] = {
    ${bytes}0};
}  // namespace

QByteArray ${FUNCTION}() {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1);
}

}  // namespace mivo
")
# Only a changed text touches the source, so nothing else is rebuilt.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
