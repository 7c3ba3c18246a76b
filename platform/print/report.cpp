#include "platform/print/report.h"

#include "platform/print/linebreak.h"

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
    forEachColumnarWord(text, [&](int column, QStringView word) {
        painter.drawText(line.adjusted(column * field.column, 0, 0, 0), kFlags, word.toString());
    });
}

// The lines of the text that start within the stretch of its band printed
// here, where its box puts them, unclipped: the lines were made to fit the
// box, and the band is cut only between them.
void paintText(QPainter& painter, const FilledField& field, const PlacedBand& placed, double shift)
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
        if (!placed.holds(field.lineTop(i)))
            continue;
        const QRectF line(placed.left + field.box.left(), field.lineTop(i) + shift, field.box.width(), field.lineSpacing);
        drawLine(painter, field, line, field.lines[i]);
        if (embolden)
            drawLine(painter, field, line.translated(field.font.pixelSize() / 24.0, 0), field.lines[i]);
    }
}

// The part of a rule that lies within the stretch of its band printed here.
void paintRule(QPainter& painter, const FilledField& field, const PlacedBand& placed, double shift)
{
    const QPointF start = field.box.topLeft(), end = field.box.bottomRight();
    const QPointF offset(placed.left, shift);
    if (std::abs(end.y() - start.y()) < kSamePlace) {
        if (placed.holds(start.y()))
            painter.drawLine(start + offset, end + offset);
        return;
    }
    // The stretch's top and foot as fractions of the way along the rule.
    const double foot = placed.to >= placed.filled->height - kSamePlace ? std::max({placed.to, start.y(), end.y()}) : placed.to;
    const double atTop = (placed.from - start.y()) / (end.y() - start.y());
    const double atFoot = (foot - start.y()) / (end.y() - start.y());
    const double first = std::max(0.0, std::min(atTop, atFoot)), last = std::min(1.0, std::max(atTop, atFoot));
    if (last > first)
        painter.drawLine(start + (end - start) * first + offset, start + (end - start) * last + offset);
}

// The bands of a page; the painter works in the layout's twips from the paper's corner.
void paintPage(QPainter& painter, const Page& page)
{
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidth);
    painter.setPen(pen);
    for (const PlacedBand& placed : page) {
        const double shift = placed.top - placed.from;
        for (const FilledField& field : placed.filled->fields) {
            if (field.isRule())
                paintRule(painter, field, placed, shift);
            else
                paintText(painter, field, placed, shift);
        }
    }
}

// Twips per unit of a page layout. (The layout's own conversion rounds to
// whole points, which would put a text up to a hair inside the strip.)
double twipsPer(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter: return kTwipsPerMillimetre;
    case QPageLayout::Point: return kTwipsPerPoint;
    case QPageLayout::Inch: return kTwipsPerInch;
    case QPageLayout::Pica: return 12 * kTwipsPerPoint;
    case QPageLayout::Didot: return 0.375 * kTwipsPerMillimetre;
    case QPageLayout::Cicero: return 12 * 0.375 * kTwipsPerMillimetre;
    }
    return kTwipsPerPoint;
}

// The strips along the paper's edges that the printer reports it cannot print, in twips.
QMarginsF unprintableStrips(const QPrinter& printer)
{
    const QPageLayout page = printer.pageLayout();
    return page.minimumMargins() * twipsPer(page.units());
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

Report::Report(Layout layout, Rows rows, const Progress& progress)
    : layout_(std::move(layout)),
      rows_(std::move(rows)),
      bands_(fillReport(layout_, rows_, progress)),
      sheet_(sheetFor(layout_)),
      pages_(paginate(layout_, bands_, sheet_))
{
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
    painter.scale(scale * sheet_.scale, scale * sheet_.scale);
    paintPage(painter, pages_.at(index));
    return image;
}

bool Report::paintAllPages(QPagedPaintDevice& device, const Sheet& sheet) const
{
    const std::vector<Page> pages = paginate(layout_, bands_, sheet);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / kTwipsPerInch * sheet.scale, device.logicalDpiY() / kTwipsPerInch * sheet.scale);
    for (const Page& page : pages) {
        if (&page != &pages.front())
            device.newPage();
        paintPage(painter, page);
    }
    return painter.end();
}

bool Report::writePdf(const QString& path, QString* error, const QMarginsF& unprintable) const
{
    QPdfWriter writer(path);
    writer.setPageSize(layout_.page.paper);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(int(kTwipsPerInch));
    writer.setTitle(layout_.caption);
    writer.setCreator(layout_.caption);
    if (!paintAllPages(writer, sheetFor(layout_, unprintable))) {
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
    if (!paintAllPages(printer, sheetFor(layout_, unprintableStrips(printer)))) {
        setError(error, QStringLiteral("无法在打印机 %1 上打印。").arg(printerInfo.printerName()));
        return false;
    }
    return true;
}

} // namespace print
