#include "platform/print/report.h"

#include "platform/db/codepage.h"
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace print {
namespace {

// Lines print one pixel of the screen wide, as on the designer's sheet.
constexpr double kLineWidth = 15;

bool hasBoldFace(const QString& family)
{
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold) return true;
    return false;
}

void drawLine(QPainter& painter, const FilledField& field, const QRectF& line, const QString& text)
{
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    if (field.column <= 0) {
        painter.drawText(line, kFlags, text);
        return;
    }
    // Each word of a columnar text at its own column, whatever its glyphs' widths.
    for (qsizetype start = 0; start < text.size();) {
        if (text.at(start) == QLatin1Char(' ')) {
            ++start;
            continue;
        }
        qsizetype end = text.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = text.size();
        const double left = db::codepage::displayColumns(QStringView(text).left(start)) * field.column;
        painter.drawText(line.adjusted(left, 0, 0, 0), kFlags, text.mid(start, end - start));
        start = end;
    }
}

// Each line of the text where its box puts it, unclipped: the lines were
// made to fit the box.
void paintText(QPainter& painter, const FilledField& field, const QRectF& box)
{
    if (field.lines.isEmpty())
        return;
    painter.setFont(field.font);
    // A family without a bold face (the Chinese fonts usually) prints bold
    // all the same: the raster engine does not embolden it, so the text is
    // drawn a second time a hair to the right.
    const bool embolden = field.font.bold() && painter.paintEngine()
        && painter.paintEngine()->type() == QPaintEngine::Raster && !hasBoldFace(field.font.family());
    for (int i = 0; i < field.lines.size(); ++i) {
        const QRectF line(box.left(), box.top() + i * field.lineSpacing, box.width(), field.lineSpacing);
        drawLine(painter, field, line, field.lines[i]);
        if (embolden)
            drawLine(painter, field, line.translated(field.font.pixelSize() / 24.0, 0), field.lines[i]);
    }
}

// Whether the field starts within the stretch of its band printed here; a
// field on the band's very foot belongs to its last stretch.
bool startsWithin(const FilledField& field, const PlacedBand& placed)
{
    const double top = field.box.top();
    return top >= placed.from && (top < placed.to || placed.to >= placed.filled->height);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

Report::Report(Layout layout, Rows rows)
    : layout_(std::move(layout)),
      rows_(std::move(rows)),
      bands_(fillReport(layout_, rows_)),
      pages_(paginate(layout_, bands_))
{
}

void Report::paintPage(QPainter& painter, int index) const
{
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidth);
    painter.setPen(pen);
    for (const PlacedBand& placed : pages_.at(index)) {
        for (const FilledField& field : placed.filled->fields) {
            if (!startsWithin(field, placed))
                continue;
            const QRectF box = field.box.translated(placed.left, placed.top - placed.from);
            if (field.field->kind == Field::Kind::Line)
                painter.drawLine(box.topLeft(), box.bottomRight());
            else
                paintText(painter, field, box);
        }
    }
}

QImage Report::pageImage(int index, double dotsPerInch) const
{
    const double scale = dotsPerInch / kTwipsPerInch;
    const QSizeF paper = paperSizeTwips(layout_.page.paper) * scale;
    QImage image(QSize(int(std::ceil(paper.width())), int(std::ceil(paper.height()))), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintPage(painter, index);
    return image;
}

bool Report::paintAllPages(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    for (int index = 0; index < pageCount(); ++index) {
        if (index > 0)
            device.newPage();
        paintPage(painter, index);
    }
    return painter.end();
}

bool Report::writePdf(const QString& path, QString* error) const
{
    QPdfWriter writer(path);
    writer.setPageSize(layout_.page.paper);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(int(kTwipsPerInch));
    writer.setTitle(layout_.caption);
    writer.setCreator(layout_.caption);
    if (!paintAllPages(writer)) {
        setError(error, QStringLiteral("无法写入文件 %1").arg(path));
        return false;
    }
    return true;
}

bool Report::printOnDefaultPrinter(QString* error) const
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        setError(error, QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。"));
        return false;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(layout_.page.paper);
    printer.setDocName(layout_.caption);
    if (!paintAllPages(printer)) {
        setError(error, QStringLiteral("无法在打印机 %1 上打印。").arg(printerInfo.printerName()));
        return false;
    }
    return true;
}

} // namespace print
