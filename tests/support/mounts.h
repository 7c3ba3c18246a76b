#pragma once
// A folder that refuses writes as a full disk or a read-only share does. The
// tests run as root, which file modes do not stop, so it is mounted: a small
// tmpfs filled to its last byte, or the folder bound onto itself read-only.
#include <QString>

// Why this machine allows the tests no mount, or empty when it allows them.
QString mountSkipReason();
#define SKIP_WITHOUT_MOUNTS() \
    if (const QString reason = mountSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString()

enum class Refusal { FullDisk, ReadOnly };
inline constexpr Refusal kRefusals[] = {Refusal::FullDisk, Refusal::ReadOnly};
const char* nameOf(Refusal refusal);

// `folder`, made and mounted, takes writes until refuse() and again after
// allowWrites(). A file open for writing keeps a bind mount writable, so a
// read-only folder is refused before the program opens its files there. A
// full disk holds `bytes` in all.
class RefusingFolder {
public:
    RefusingFolder(const QString& folder, Refusal refusal, qint64 bytes = 4 << 20);
    ~RefusingFolder();
    void refuse();
    void allowWrites();
    // What the database says of the refusal, in the operator's words.
    QString databaseReason() const;

private:
    QString folder_;
    Refusal refusal_;
};
