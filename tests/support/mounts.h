#pragma once
// Folders of the test's own that refuse writes as a real disk or share does.
// The tests run as root, which file modes do not stop, so they mount: a small
// tmpfs that can be filled to its last byte, and a folder bound onto itself
// read-only that can be made writable again while the program holds files in
// it. Each is unmounted when the object goes. A machine that allows no mount
// makes the constructor skip the test (mountSkipReason says why).
#include <QString>
#include <optional>

// Why this machine cannot mount, or empty when it can.
QString mountSkipReason();

// A tmpfs of `bytes` on `folder` (made when missing).
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Writes a filler file until the disk takes no further byte.
    void fill();
    // Removes the filler: the disk has room again.
    void makeRoom();

private:
    QString folder_;
};

// `folder` bound onto itself; read-only from the start. Files the program
// opened for writing while it was writable keep the mount writable, so make
// it read-only before the program opens its files there.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    void makeWritable();
    void makeReadOnly();

private:
    QString folder_;
};

// The two ways a folder refuses what the program writes there.
enum class Refusal { FullDisk, ReadOnly };
inline constexpr Refusal kRefusals[] = {Refusal::FullDisk, Refusal::ReadOnly};
const char* nameOf(Refusal refusal);

// A folder (on a small disk of its own for a full disk) that takes writes
// until refuse(): the test puts there what it needs first.
class RefusingFolder {
public:
    RefusingFolder(const QString& folder, Refusal refusal);

    // Fills the disk, or makes the folder read-only.
    void refuse();
    // What the database says of the refusal, in the operator's words.
    QString databaseReason() const;

private:
    QString folder_;
    Refusal refusal_;
    std::optional<SmallDisk> disk_;
    std::optional<ReadOnlyFolder> readOnly_;
};

// Ends the calling test as skipped when mounts are not allowed here.
#define SKIP_WITHOUT_MOUNTS()                                                   \
    do {                                                                        \
        if (const QString reason = mountSkipReason(); !reason.isEmpty())        \
            GTEST_SKIP() << reason.toStdString();                               \
    } while (false)
