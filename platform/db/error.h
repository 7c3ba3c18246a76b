#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database layer: a failed open, a query the engine
// refuses, a value that does not fit its column, an optimistic-lock conflict.
// Its message is the operator's words alone, in Chinese, for a window to show
// after its own: what went wrong and what to do. The engine's English and the
// statement that failed never enter it; the layer writes them to the
// developer log (enginefailure.h).
class Error : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Busy,       // another program holds the database: trying again later may succeed
        Refused,    // the disk or the share refuses the file now (full, read-only, an I/O error, the
                    // file or its journal not to be opened): trying again once that is mended may succeed
        Conflict,   // the row was changed elsewhere since it was read
        Deleted,    // the row was deleted elsewhere since it was read
        FileNotWritten   // the file a statement writes (a SELECT ... INTO workbook) could not be written
    };
    explicit Error(const QString& message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
    {
    }
    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    // Whether the failure is of the moment (the file held elsewhere, or
    // refused by the disk or the share) and says nothing of what the file
    // holds; any other failure of the engine may be a damaged file.
    bool ofTheMoment() const { return kind_ == Kind::Busy || kind_ == Kind::Refused; }

private:
    QString message_;
    Kind kind_;
};

} // namespace db
