#pragma once
// A file written whole or not at all. The bytes go to a temporary file in the
// same folder, which is renamed over the final name only once every byte has
// been written; until then (and after any failure) the final name holds what
// it held before, or nothing.
//
// When a file is replaced, its data reach the disk before the rename, so a
// power cut can never lose both the old and the new contents. A new file is
// renamed into place at once and pushed to the disk in the background: the
// camera is ready for the next picture without waiting for the disk, and
// there was nothing under that name to lose.
// Writes go straight to the file descriptor, so a failure part-way (no space
// left, the file size limit) is reported with the system's own reason.
// Thread rule: one object per thread; the background sync is thread-safe.
#include <QString>

namespace mivo {

class AtomicFile {
public:
    explicit AtomicFile(QString path);
    ~AtomicFile();  // removes the temporary file of an uncommitted write
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the final one.
    bool Open();
    bool Write(const char* data, qint64 size);
    // Renames the written file into place; false (the final name untouched)
    // when any write failed or the data cannot be stored.
    bool Commit();
    // Why the last call failed.
    QString ErrorString() const { return error_; }

private:
    bool Failed(const QString& reason);
    // Fails and removes the temporary file.
    bool Abandon(const QString& reason);
    void Discard();

    QString path_;
    QString temp_;
    int fd_ = -1;
    QString error_;
    bool failed_ = false;
};

// Blocks until every background sync started so far has finished (at exit,
// and in tests).
void WaitForBackgroundSyncs();

}  // namespace mivo
