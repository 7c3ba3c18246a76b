#include "platform/xls/workbook.h"

#include "platform/xls/biff.h"
#include "platform/xls/compoundfile.h"

#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <cmath>
#include <optional>

namespace xls {
namespace {

using biff::Stream;

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// Cell formats (XF indexes): 0-14 are the style formats every workbook has,
// 15 the plain cell format, then the two date forms.
constexpr std::uint16_t kCellXf = 15;
constexpr std::uint16_t kDateXf = 16;
constexpr std::uint16_t kDateTimeXf = 17;
constexpr std::uint16_t kDateFormat = 164;       // first number-format id free for the workbook's own
constexpr std::uint16_t kDateTimeFormat = 165;

void bof(Stream& out, std::uint16_t substream)
{
    Bytes body;
    body.u16(0x0600);        // BIFF8
    body.u16(substream);     // 0x0005 workbook globals, 0x0010 worksheet
    body.u16(0x0DBB);        // build
    body.u16(1996);          // build year
    body.u32(0);             // file history
    body.u32(6);             // lowest version that can read it: BIFF8
    out.record(biff::Bof, body);
}

void font(Stream& out)
{
    Bytes body;
    body.u16(200);           // 10 pt, in twentieths of a point
    body.u16(0);             // not italic, not struck out
    body.u16(0x7FFF);        // window text colour
    body.u16(400);           // normal weight
    body.u16(0);             // no super- or subscript
    body.u8(0);              // no underline
    body.u8(0);              // family
    body.u8(0);              // character set
    body.u8(0);
    biff::shortUnicodeString(body, QStringLiteral("Arial"));
    out.record(biff::Font, body);
}

void format(Stream& out, std::uint16_t id, const QString& code)
{
    Bytes body;
    body.u16(id);
    biff::unicodeString(body, code);
    out.record(biff::Format, body);
}

// A style format (parent of cell formats) or a cell format whose parent is the
// Normal style. `changed` flags which attributes a format sets itself.
void xf(Stream& out, std::uint16_t fontIndex, std::uint16_t formatId, bool isStyle, std::uint8_t changed)
{
    Bytes body;
    body.u16(fontIndex);
    body.u16(formatId);
    body.u16(isStyle ? 0xFFF5 : 0x0001);   // locked; style: style bit and no parent; cell: parent XF 0
    body.u8(0x20);                         // general alignment, bottom
    body.u8(0);                            // no rotation
    body.u8(0);                            // no indent
    body.u8(changed);
    body.u32(0);                           // no borders
    body.u32(0);
    body.u16(0x20C0);                      // pattern colours: system foreground and background
    out.record(biff::Xf, body);
}

constexpr std::uint8_t kAllStyleAttributesUnset = 0xF4;
constexpr std::uint8_t kNumberFormatChanged = 0x04;

// Writes the workbook globals, one sheet entry per name; returns where each
// sheet's stream offset goes.
std::vector<qsizetype> writeGlobals(Stream& out, const QStringList& sheetNames, const biff::SharedStrings& strings)
{
    bof(out, 0x0005);

    Bytes codepage;
    codepage.u16(1200);      // UTF-16
    out.record(biff::Codepage, codepage);

    Bytes window;
    window.u16(0);           // position and size in twips
    window.u16(0);
    window.u16(0x3A00);
    window.u16(0x2400);
    window.u16(0x0038);      // horizontal and vertical scroll bars, sheet tabs
    window.u16(0);           // active sheet
    window.u16(0);           // first visible tab
    window.u16(1);           // selected sheets
    window.u16(600);         // tab bar width ratio
    out.record(biff::Window1, window);

    // Font index 4 does not exist in BIFF, so five records give indexes 0-3 and 5.
    for (int i = 0; i < 5; ++i)
        font(out);

    format(out, kDateFormat, QStringLiteral("yyyy-m-d"));
    format(out, kDateTimeFormat, QStringLiteral("yyyy-m-d h:mm:ss"));

    xf(out, 0, 0, true, 0);
    for (int i = 1; i <= 14; ++i)
        xf(out, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, kAllStyleAttributesUnset);
    xf(out, 0, 0, false, 0);
    xf(out, 0, kDateFormat, false, kNumberFormatChanged);
    xf(out, 0, kDateTimeFormat, false, kNumberFormatChanged);

    Bytes style;
    style.u16(0x8000);       // built-in style on XF 0
    style.u8(0);             // Normal
    style.u8(0xFF);
    out.record(biff::Style, style);

    std::vector<qsizetype> offsetFields;
    for (const QString& name : sheetNames) {
        Bytes sheet;
        offsetFields.push_back(out.position() + 4);
        sheet.u32(0);            // stream offset of the sheet's BOF, patched later
        sheet.u8(0);             // visible
        sheet.u8(0);             // worksheet
        biff::shortUnicodeString(sheet, name);
        out.record(biff::BoundSheet, sheet);
    }

    strings.write(out);
    out.record(biff::Eof, Bytes());
    return offsetFields;
}

// Excel's serial day number: days since 1899-12-30, counting the 29 February
// 1900 that Excel believes in. Dates before 1900 have none.
std::optional<double> serialDay(const QDate& date, const QTime& time)
{
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (days < 2)
        return std::nullopt;
    if (days < 61)
        days -= 1;
    return double(days) + time.msecsSinceStartOfDay() / 86400000.0;
}

// One cell record built whole, so that each of a list's many cells costs one
// append to the stream: the header, the cell's place and format, its value.
class CellRecord {
public:
    CellRecord(std::uint16_t id, std::uint16_t valueSize, int row, int column, std::uint16_t xfIndex)
    {
        put(id);
        put(std::uint16_t(6 + valueSize));
        put(std::uint16_t(row));
        put(std::uint16_t(column));
        put(xfIndex);
    }
    template <class T>
    CellRecord& put(T value)
    {
        qToLittleEndian(value, bytes_ + size_);
        size_ += sizeof(T);
        return *this;
    }
    CellRecord& f64(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return put(bits);
    }
    void appendTo(Stream& out) const { out.raw(bytes_, size_); }

private:
    char bytes_[4 + 6 + 8];
    qsizetype size_ = 0;
};

// Writes the cell records of a sheet straight into its stream.
class CellWriter {
public:
    CellWriter(biff::SharedStrings& strings, Stream& out) : strings_(strings), out_(out) {}

    void write(int row, int column, const QVariant& value)
    {
        if (!value.isValid() || value.isNull())
            return;
        switch (value.typeId()) {
        case QMetaType::Bool:
            boolOrError(row, column, value.toBool() ? 1 : 0, false);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Float:
        case QMetaType::Double:
            number(row, column, value.toDouble(), kCellXf);
            return;
        case QMetaType::QDate:
            date(row, column, value.toDate(), QTime(0, 0));
            return;
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            date(row, column, when.date(), when.time());
            return;
        }
        case QMetaType::QString:
            text(row, column, *static_cast<const QString*>(value.constData()));
            return;
        default:
            text(row, column, value.toString());
        }
    }

    void text(int row, int column, const QString& text)
    {
        if (text.isEmpty())
            return;
        CellRecord(biff::LabelSst, 4, row, column, kCellXf).put(strings_.add(text)).appendTo(out_);
    }

private:
    void number(int row, int column, double value, std::uint16_t xfIndex)
    {
        if (!std::isfinite(value))
            return boolOrError(row, column, 0x24, true);   // #NUM!: the sheet holds no infinities
        CellRecord(biff::Number, 8, row, column, xfIndex).f64(value).appendTo(out_);
    }

    void date(int row, int column, const QDate& day, const QTime& time)
    {
        if (!day.isValid())
            return;
        const QTime clock = time.isValid() ? time : QTime(0, 0);
        const auto serial = serialDay(day, clock);
        if (!serial)
            return text(row, column, day.toString(QStringLiteral("yyyy-M-d")));
        number(row, column, *serial, clock == QTime(0, 0) ? kDateXf : kDateTimeXf);
    }

    void boolOrError(int row, int column, std::uint8_t value, bool isError)
    {
        CellRecord(biff::BoolErr, 2, row, column, kCellXf).put(value).put(std::uint8_t(isError ? 1 : 0)).appendTo(out_);
    }

    biff::SharedStrings& strings_;
    Stream& out_;
};

QString validSheetName(const QString& wanted)
{
    QString name = wanted.left(31);
    for (QChar& c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

// The sheet names: the wanted one, made valid, then the same followed by
// " (2)", " (3)", ... (cut to leave room for it) for the sheets the rows go on to.
QStringList sheetNames(const QString& wanted, qsizetype count)
{
    const QString first = validSheetName(wanted);
    QStringList names{first};
    for (qsizetype i = 2; i <= count; ++i) {
        const QString suffix = QStringLiteral(" (%1)").arg(i);
        names << first.left(31 - suffix.size()) + suffix;
    }
    return names;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// The worksheets are written as the rows come, one after another in one
// stream; what is known only at the end (each sheet's size, where it starts
// in the file) is filled in then.
struct WorkbookWriter::Data {
    Data(const QString& sheetName, const QStringList& headerRow)
        : name(sheetName), headers(headerRow), columns(headerRow.size()), cells(strings, sheets)
    {
    }

    struct Placed {
        qsizetype start;        // of its BOF in `sheets`
        qsizetype dimensions;   // of its Dimensions body
        int rows;               // the header row included
    };

    void startSheet()
    {
        placed.push_back({sheets.position(), 0, 0});
        bof(sheets, 0x0010);
        placed.back().dimensions = sheets.position() + 4;
        Bytes dimensions;
        dimensions.zeros(14);    // first and one past the last row and column, filled in at the end
        sheets.record(biff::Dimensions, dimensions);
        for (int column = 0; column < headers.size(); ++column)
            cells.text(0, column, headers[column]);
        rowInSheet = headers.isEmpty() ? 0 : 1;
    }

    void endSheet()
    {
        placed.back().rows = rowInSheet;
        Bytes window;
        // Grid lines, headings, zeros, outline symbols; the first sheet also selected and shown.
        window.u16(placed.size() == 1 ? 0x06B6 : 0x00B6);
        window.u16(0);           // top row
        window.u16(0);           // left column
        window.u16(0x40);        // heading colour: default
        window.u16(0);
        window.u16(0);           // zoom of page-break preview: default
        window.u16(0);           // zoom: default
        window.u32(0);
        sheets.record(biff::Window2, window);
        sheets.record(biff::Eof, Bytes());
    }

    QString name;
    QStringList headers;
    qsizetype columns;
    biff::SharedStrings strings;
    Stream sheets;
    CellWriter cells;
    std::vector<Placed> placed;
    int rowInSheet = 0;
};

WorkbookWriter::WorkbookWriter(const QString& sheetName, const QStringList& headers)
    : d_(std::make_unique<Data>(sheetName, headers))
{
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::addRow(const Row& row)
{
    // A sheet holds kMaxRows rows with its header; the rows go on in a new
    // sheet, headed as the first.
    if (d_->placed.empty() || d_->rowInSheet == kMaxRows) {
        if (!d_->placed.empty())
            d_->endSheet();
        d_->startSheet();
    }
    d_->columns = std::max(d_->columns, qsizetype(row.size()));
    if (d_->columns <= kMaxColumns) {
        for (std::size_t column = 0; column < row.size(); ++column)
            d_->cells.write(d_->rowInSheet, int(column), row[column]);
    }
    ++d_->rowInSheet;
}

bool WorkbookWriter::write(const QString& path, QString* error)
{
    Data& d = *d_;
    if (d.columns > kMaxColumns) {
        setError(error, QStringLiteral("一个工作表最多%1列，导出的结果有%2列").arg(kMaxColumns).arg(d.columns));
        return false;
    }
    if (d.placed.empty())
        d.startSheet();
    d.endSheet();
    for (const Data::Placed& sheet : d.placed) {
        Bytes dimensions;
        dimensions.u32(0);
        dimensions.u32(std::uint32_t(d.columns ? sheet.rows : 0));   // one past the last row
        dimensions.u16(0);
        dimensions.u16(std::uint16_t(sheet.rows ? d.columns : 0));   // one past the last column
        dimensions.u16(0);
        d.sheets.patch(sheet.dimensions, dimensions);
    }

    // The workbook stream is the globals, then the sheets.
    Stream globals;
    const std::vector<qsizetype> offsetFields =
        writeGlobals(globals, sheetNames(d.name, qsizetype(d.placed.size())), d.strings);
    for (std::size_t i = 0; i < d.placed.size(); ++i)
        globals.patchU32(offsetFields[i], std::uint32_t(globals.position() + d.placed[i].start));
    const Container container = compoundFile(std::uint32_t(globals.position() + d.sheets.position()));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法建立文件 %1，文件夹不存在或不能写入").arg(path));
        return false;
    }
    // Each part written and flushed before the commit: a commit whose own
    // flush hits a full disk still reports success, leaving a cut-off file.
    bool written = true;
    for (const QByteArray* part : {&container.before, &globals.data(), &d.sheets.data(), &container.after})
        written = written && file.write(*part) == part->size();
    if (!written || !file.flush() || !file.commit()) {
        setError(error, file.error() == QFileDevice::ResourceError
                            ? QStringLiteral("文件 %1 没能写完：磁盘已满，请腾出磁盘空间后再试").arg(path)
                            : QStringLiteral("文件 %1 没能写完：写入磁盘时出错，请检查磁盘后再试").arg(path));
        return false;
    }
    return true;
}

bool writeWorkbook(const QString& path, const Sheet& sheet, QString* error)
{
    WorkbookWriter workbook(sheet.name, sheet.headers);
    for (const Row& row : sheet.rows)
        workbook.addRow(row);
    return workbook.write(path, error);
}

} // namespace xls
