#pragma once
// A folder of the test's own that refuses writes as a real disk or share does.
// The tests run as root, which file modes do not stop, so it is mounted: a
// small tmpfs filled to its last byte, or the folder bound onto itself and
// remounted read-only. A machine that allows no mount skips the test.
#include <QString>

// Why this machine cannot mount, or empty when it can.
QString mountSkipReason();

enum class Refusal { FullDisk, ReadOnly };
inline constexpr Refusal kRefusals[] = {Refusal::FullDisk, Refusal::ReadOnly};
const char* nameOf(Refusal refusal);

// `folder` (made when missing) mounted so that it takes writes until refuse().
// A file opened for writing keeps a bind mount from turning read-only, so
// refuse a read-only folder before the program opens its files there.
class RefusingFolder {
public:
    RefusingFolder(const QString& folder, Refusal refusal);
    ~RefusingFolder();
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    // Fills the disk, or makes the folder read-only.
    void refuse();
    // Frees the disk, or makes the folder writable, while files stay open there.
    void allowWrites();
    // What the database says of the refusal, in the operator's words.
    QString databaseReason() const;

private:
    QString folder_;
    Refusal refusal_;
};

// Ends the calling test as skipped when mounts are not allowed here.
#define SKIP_WITHOUT_MOUNTS()                                                   \
    do {                                                                        \
        if (const QString reason = mountSkipReason(); !reason.isEmpty())        \
            GTEST_SKIP() << reason.toStdString();                               \
    } while (false)
