#pragma once
// A temporary profile folder for one test: USERPROFILE and HOME point at it
// while the object lives, so no test touches the real user's data; the
// desktop trash lies inside it too.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace mivo::test {

class TestProfile {
public:
    TestProfile();
    ~TestProfile();
    QString Path() const { return dir_.path(); }
    QString DataFolder() const { return dir_.path() + QStringLiteral("/Corvanta Technology/Mivo-CAM/"); }
    QString SettingsFile() const { return DataFolder() + QStringLiteral("UserSysInfo.ini"); }
    QString ReadSettings() const;
    void WriteSettings(const QString& text) const;

private:
    QTemporaryDir dir_;
    QByteArray oldProfile_, oldHome_, oldDataHome_;
};

}  // namespace mivo::test
