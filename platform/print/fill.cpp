#include "platform/print/fill.h"

#include "platform/db/codepage.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace print {
namespace {

QFont fontOf(const Font& face)
{
    QFont font(face.face.isEmpty() ? QString::fromLatin1(kFontFamily) : face.face);
    // Pixel sizes in twips: the painter's units, so the size follows any scaling.
    font.setPixelSize(std::max(1, int(std::lround(face.pointSize * kTwipsPerPoint))));
    font.setBold(face.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString textOf(const Field& field, const Rows& rows, int row)
{
    switch (field.kind) {
    case Field::Kind::Label: return field.caption;
    case Field::Kind::TextBox: return field.dataField.isEmpty() ? QString() : rows.text(row, field.dataField);
    case Field::Kind::Line: break;
    }
    return QString();
}

// The text with each of its line breaks (CR LF, CR or LF) read as one blank:
// a field's text flows in its box, breaking where it must; a line break,
// measured as nothing yet painted as a blank, would run a line past its box.
QString flowing(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

// How wide a text prints in a font: by its glyphs, or for a columnar text by
// its display columns.
class Measure {
public:
    Measure(const QFont& font, bool columnar)
        : metrics_(font), column_(columnar ? metrics_.horizontalAdvance(QLatin1Char('0')) : 0)
    {
    }
    // A columnar text reaches as far as its columns, or as its widest word's
    // glyphs from that word's column (a character outside the code page
    // counts one column, yet may be drawn as wide as two).
    double operator()(const QString& text) const
    {
        if (column_ <= 0)
            return metrics_.horizontalAdvance(text);
        double reach = db::codepage::displayColumns(text) * column_;
        forEachColumnarWord(text, [&](int column, QStringView word) {
            reach = std::max(reach, column * column_ + metrics_.horizontalAdvance(word.toString()));
        });
        return reach;
    }
    double column() const { return column_; }
    double lineSpacing() const { return metrics_.lineSpacing(); }

private:
    QFontMetricsF metrics_;
    double column_;
};

// The characters of `text` that fit `width`: at least one, so every line takes
// something, and never half of a surrogate pair.
qsizetype fittingLength(const Measure& measure, const QString& text, double width)
{
    qsizetype length = 0;
    for (qsizetype next = 0; next < text.size();) {
        next += text.at(next).isHighSurrogate() && next + 1 < text.size() ? 2 : 1;
        if (length > 0 && measure(text.left(next)) > width)
            break;
        length = next;
    }
    return length;
}

// Where a line may end inside `rest` before `fit`: after its last blank, or
// after the last colon that closes a caption ("客户地址:"; a colon after a
// digit is inside a time); -1 when there is no such place.
qsizetype lastBreak(const QString& rest, qsizetype fit)
{
    qsizetype at = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
    for (qsizetype i = fit - 1; i > at + 1; --i) {
        const QChar c = rest.at(i);
        if ((c == QLatin1Char(':') || c == QChar(0xFF1A)) && !rest.at(i - 1).isDigit()) {
            at = i + 1;
            break;
        }
    }
    return at;
}

// The text broken into lines no wider than `width`: after the last blank or
// caption that fits, else after the last character that fits. The blanks at
// a break are dropped; the text's own leading blanks stay.
QStringList wrapped(const QString& text, const Measure& measure, double width)
{
    QStringList lines;
    QString rest = text;
    while (measure(rest) > width) {
        const qsizetype fit = fittingLength(measure, rest, width);
        const qsizetype firstWord = std::find_if_not(rest.cbegin(), rest.cend(), isBlank) - rest.cbegin();
        qsizetype cut = fit;
        if (fit < rest.size() && !isBlank(rest.at(fit))) {
            const qsizetype at = lastBreak(rest, fit);
            if (at > firstWord)
                cut = at;
        }
        qsizetype end = cut;
        while (end > 0 && isBlank(rest.at(end - 1)))
            --end;
        lines << rest.left(end > 0 ? end : cut);
        while (cut < rest.size() && isBlank(rest.at(cut)))
            ++cut;
        rest = rest.mid(cut);
        if (rest.isEmpty())
            return lines;
    }
    lines << rest;
    return lines;
}

// Lays the text out in the field at the largest size, at most its own, at
// which its lines fit `room` high (a text that fits one line keeps its size);
// at the smallest size when none does, so the text still prints whole.
void fitInto(FilledField& placed, const QString& text, double room)
{
    const auto layOut = [&](int size) {
        placed.font.setPixelSize(size);
        const Measure measure(placed.font, placed.field->columnar);
        placed.lines = wrapped(text, measure, placed.field->width);
        placed.lineSpacing = measure.lineSpacing();
        placed.column = measure.column();
        return placed.lines.size() == 1 || placed.lines.size() * placed.lineSpacing <= room + kSamePlace;
    };
    int tooLarge = placed.font.pixelSize();
    if (layOut(tooLarge))
        return;
    int fitting = 1;
    while (fitting + 1 < tooLarge) {
        const int size = (fitting + tooLarge) / 2;
        (layOut(size) ? fitting : tooLarge) = size;
    }
    layOut(fitting);
}

// The room a text of a band of fixed height has: its box grown down to the
// first field under it that it would run into, else to the band's foot.
double roomOf(const Band& band, const Field& field)
{
    const double right = field.left + field.width, bottom = field.top + field.height;
    double foot = band.height;
    for (const Field& other : band.fields) {
        const QRectF box = QRectF(other.left, other.top, other.width, other.height).normalized();
        if (&other != &field && box.top() >= bottom - kSamePlace && box.left() < right && box.right() > field.left)
            foot = std::min(foot, box.top());
    }
    return std::max(field.height, foot - field.top);
}

// How far the places of a band move down as its boxes grow: a place at or
// below the middle of a grown box moves by that box's growth, added to how far
// the box itself moved; side by side, the box that grew most counts.
class Growth {
public:
    void add(double middle, double top, double extra) { moves_.push_back({middle, at(top) + extra}); }
    double at(double y) const
    {
        double shift = 0;
        for (const Move& move : moves_)
            if (move.middle <= y + kSamePlace)
                shift = std::max(shift, move.shift);
        return shift;
    }

private:
    struct Move {
        double middle, shift;
    };
    std::vector<Move> moves_;
};

} // namespace

FilledBand fill(const Band& band, const Rows& rows, int row)
{
    FilledBand filled{band.height, {}, band.heading, band.headed};
    for (const Field& field : band.fields) {
        FilledField placed{&field, QRectF(field.left, field.top, field.width, field.height), {}, {}, 0, 0};
        const QString text = flowing(textOf(field, rows, row));
        // A text of blanks only prints nothing.
        if (!std::all_of(text.cbegin(), text.cend(), isBlank)) {
            placed.font = fontOf(field.font);
            fitInto(placed, text, band.fixedHeight ? roomOf(band, field) : std::numeric_limits<double>::infinity());
            if (band.fixedHeight)
                placed.box.setHeight(std::max(field.height, placed.lines.size() * placed.lineSpacing));
        }
        filled.fields.push_back(placed);
    }
    if (band.fixedHeight)
        return filled;

    // Boxes grow in the order of their middles, so a box below another one
    // moves first and then grows.
    std::vector<const FilledField*> growing;
    for (const FilledField& field : filled.fields)
        if (field.lines.size() > 1)
            growing.push_back(&field);
    std::sort(growing.begin(), growing.end(),
              [](const FilledField* a, const FilledField* b) { return a->box.center().y() < b->box.center().y(); });
    Growth growth;
    for (const FilledField* field : growing)
        growth.add(field->box.center().y(), field->box.top(), (field->lines.size() - 1) * field->lineSpacing);

    for (FilledField& field : filled.fields) {
        const double top = field.box.top(), bottom = field.box.top() + field.box.height();
        const double newTop = top + growth.at(top);
        const double newHeight = field.lines.size() > 1 ? field.box.height() + (field.lines.size() - 1) * field.lineSpacing
                                                        : bottom + growth.at(bottom) - newTop;
        field.box = QRectF(field.box.left(), newTop, field.box.width(), newHeight);
    }
    const auto grown = [&](const Stretch& stretch) {
        return Stretch{stretch.top + growth.at(stretch.top), stretch.bottom + growth.at(stretch.bottom)};
    };
    filled.height = band.height + growth.at(band.height);
    filled.heading = grown(band.heading);
    filled.headed = grown(band.headed);
    return filled;
}

FilledReport fillReport(const Layout& layout, const Rows& rows)
{
    FilledReport report{fill(layout.reportHeader, rows, -1), fill(layout.pageHeader, rows, -1),
                        fill(layout.pageFooter, rows, -1), fill(layout.reportFooter, rows, -1), {}};
    for (int row = 0; row < int(rows.values.size()); ++row)
        report.details.push_back(fill(layout.detail, rows, row));
    return report;
}

void forEachColumnarWord(QStringView text, const std::function<void(int column, QStringView word)>& word)
{
    int column = 0;
    for (qsizetype start = 0; start < text.size();) {
        if (isBlank(text.at(start))) {
            ++column;
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !isBlank(text.at(end)))
            ++end;
        const QStringView run = text.mid(start, end - start);
        word(column, run);
        column += db::codepage::displayColumns(run);
        start = end;
    }
}

double FilledBand::cutAbove(double from, double limit, double sheet) const
{
    std::vector<double> places{limit};
    for (const FilledField& field : fields) {
        const QRectF box = field.box.normalized();
        places.push_back(box.top());
        places.push_back(box.bottom());
        for (int i = 1; i <= field.lines.size(); ++i)
            places.push_back(field.lineTop(i));
    }
    const bool headsRows = headed.bottom > headed.top;
    // Whether the text fits a sheet of its own, under the heading when a
    // sheet starting with it would repeat the heading above it.
    const auto fitsASheet = [&](const FilledField& field) {
        const double top = field.lineTop(0);
        const bool underHeading = headsRows && top >= heading.bottom - kSamePlace && top < headed.bottom - kSamePlace;
        const double room = sheet - (underHeading ? heading.bottom - heading.top : 0);
        return field.lines.size() * field.lineSpacing <= room + kSamePlace;
    };
    const auto cutsText = [&](double place) {
        return std::any_of(fields.begin(), fields.end(), [&](const FilledField& field) {
            if (field.lines.isEmpty() || place <= field.lineTop(0) + kSamePlace
                || place >= field.lineTop(field.lines.size()) - kSamePlace)
                return false;
            if (fitsASheet(field))
                return true;
            const double intoLine = std::fmod(place - field.lineTop(0), field.lineSpacing);
            return intoLine > kSamePlace && intoLine < field.lineSpacing - kSamePlace;
        });
    };
    const auto partsHeadingFromRows = [&](double place) {
        return headsRows && heading.top + kSamePlace < place && place < heading.bottom + kSamePlace;
    };
    std::sort(places.rbegin(), places.rend());
    for (double place : places) {
        if (place <= from + kSamePlace || place > limit)
            continue;
        if (!cutsText(place) && !partsHeadingFromRows(place))
            return place;
    }
    return from;
}

bool FilledBand::printsFrom(double place) const
{
    return startsTextBetween(place, std::numeric_limits<double>::infinity())
        || std::any_of(fields.begin(), fields.end(), [&](const FilledField& field) {
               if (!field.isRule())
                   return false;
               const QRectF box = field.box.normalized();
               return box.height() < kSamePlace ? box.top() >= place - kSamePlace : box.bottom() > place + kSamePlace;
           });
}

bool FilledBand::startsTextBetween(double place, double until) const
{
    return std::any_of(fields.begin(), fields.end(), [&](const FilledField& field) {
        if (field.lines.isEmpty())
            return false;
        // The first of its lines that starts at `place` or lower.
        const double first = std::max(0.0, std::ceil((place - kSamePlace - field.lineTop(0)) / field.lineSpacing));
        return first < field.lines.size() && field.lineTop(int(first)) < until - kSamePlace;
    });
}

} // namespace print
