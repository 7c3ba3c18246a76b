#include "platform/print/textdocument.h"

#include <QStringList>

namespace print {

namespace {
// A line is one and a third of its font size high.
double lineHeight(const Font& font)
{
    return font.pointSize * kTwipsPerPoint * 4 / 3;
}

// Where the run of `wanted` lines first stands in `lines`; -1 when nowhere.
qsizetype indexOfRun(const QStringList& lines, const QStringList& wanted)
{
    if (wanted.isEmpty())
        return -1;
    for (qsizetype at = 0; at + wanted.size() <= lines.size(); ++at)
        if (lines.mid(at, wanted.size()) == wanted)
            return at;
    return -1;
}
// The stretch grown to take in `top` to `bottom`, below what it holds.
void extend(Stretch& stretch, double top, double bottom)
{
    if (stretch.bottom <= stretch.top)
        stretch.top = top;
    stretch.bottom = bottom;
}
} // namespace

TextDocument::TextDocument(const QString& jobName) : jobName_(jobName)
{
    font_.face = QString::fromLatin1(kFixedPitchFamily);
    font_.pointSize = 10;
}

void TextDocument::setFontFace(const QString& face)
{
    font_.face = face;
}

void TextDocument::setFontSize(double points)
{
    font_.pointSize = points;
}

void TextDocument::setBold(bool bold)
{
    font_.bold = bold;
}

void TextDocument::printBlock(const QString& text, const Table& table)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype headingAt = indexOfRun(lines, table.heading);
    const qsizetype rowsAt = headingAt + table.heading.size();
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines_.push_back({lines[i], font_, headingAt >= 0 && i >= headingAt && i < rowsAt,
                          headingAt >= 0 && i >= rowsAt && i < rowsAt + table.rows});
}

Layout TextDocument::layout() const
{
    Layout layout;
    layout.caption = jobName_;
    layout.page.leftMargin = layout.page.rightMargin = 720;
    layout.page.topMargin = layout.page.bottomMargin = 720;
    layout.reportWidth = paperSizeTwips(layout.page.paper).width() - 1440;
    Band& band = layout.reportHeader;
    double top = 0;
    int number = 0;
    bool inTable = false;
    for (const Line& line : lines_) {
        const double height = lineHeight(line.font);
        if (!line.text.isEmpty()) {
            band.fields.push_back(label(QStringLiteral("Line%1").arg(++number), line.text, 0, top, layout.reportWidth, height, line.font));
            band.fields.back().columnar = true;
        }
        if (line.heading)
            extend(band.heading, top, top + height);
        if (line.row)
            extend(band.headed, top, top + height);
        // What follows a table's rows closes it (its total, the lines under
        // it, the footnotes): from its first line that prints to its last, it
        // goes on one sheet whole.
        inTable = inTable || line.heading || line.row;
        if (inTable && !line.heading && !line.row && !line.text.isEmpty())
            extend(band.together, top, top + height);
        top += height;
    }
    band.height = top;
    return layout;
}

Outcome TextDocument::endDoc()
{
    const Report report(layout(), Rows());
    return printOrOfferPdf(report);
}

} // namespace print
