/*
 * Points USERPROFILE, HOME and XDG_DATA_HOME at the temporary folder while the object lives and
 * puts the earlier values back when it is destroyed; settings go to and from the profile's data
 * folder as UTF-8 text.
 */
#include "TestProfile.h"

#include <QDir>
#include <QFile>

namespace mivo::test {

TestProfile::TestProfile()
    : oldProfile_(qgetenv("USERPROFILE")), oldHome_(qgetenv("HOME")), oldDataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("USERPROFILE", dir_.path().toUtf8());
    qputenv("HOME", dir_.path().toUtf8());
    const QString dataHome = dir_.path() + QStringLiteral("/.local/share");
    QDir().mkpath(dataHome);  // the trash is made below it
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
}

TestProfile::~TestProfile() {
    // A null value means the variable was unset before, so it is removed rather than set empty.
    if (oldProfile_.isNull()) qunsetenv("USERPROFILE");
    else qputenv("USERPROFILE", oldProfile_);
    qputenv("HOME", oldHome_);
    if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", oldDataHome_);
}

QString TestProfile::ReadSettings() const {
    QFile f(SettingsFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void TestProfile::WriteSettings(const QString& text) const {
    // The folder is made first because opening the file for writing does not create missing parent
    // folders.
    QDir().mkpath(DataFolder());
    QFile f(SettingsFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
}

}  // namespace mivo::test
