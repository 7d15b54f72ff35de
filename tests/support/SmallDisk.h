#pragma once
// A small tmpfs mounted for one test: a disk that really fills up, or that is read-only for every
// user including the superuser. Mounting needs the right to mount; tests skip where it is missing.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace tavlo::test {

class SmallDisk {
public:
    explicit SmallDisk(const char* options = "size=64k");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Takes every free byte with a file of its own; true when the disk is then full.
    bool fill();
    bool remountReadOnly();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QByteArray ReadWholeFile(const QString& path);

}  // namespace tavlo::test
