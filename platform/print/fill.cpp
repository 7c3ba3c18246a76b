#include "platform/print/fill.h"

#include "platform/print/linebreak.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The smallest size at which a run of digits or Latin letters (a number, a
// code, a mail address) still reads: a text prints as small as this rather
// than with a run split over two lines.
constexpr int kReadablePixels = int(6 * kTwipsPerPoint);

// Lays the text out in the field at the largest size, at most its own, at
// which its lines fit `room` high (a text that fits one line keeps its size)
// and no run of digits or Latin letters is split, as long as that size is
// readable; else at the largest size at which its lines fit, and at the
// smallest size when none does, so the text still prints whole. The size is
// found with punctuation ignored; at that size the lines keep punctuation off
// their ends where they still fit the room, so punctuation never makes a text
// smaller. The text is measured once at its own size; the sizes tried scale
// those widths.
void fitInto(FilledField& placed, const QString& text, double room)
{
    const bool columnar = placed.field->columnar;
    const double width = placed.field->width;
    const int own = placed.font.pixelSize();
    const MeasuredText measured(text, placed.font, columnar);
    const double spacing = QFontMetricsF(placed.font).lineSpacing();
    const auto fits = [&](const BrokenText& broken, double lineSpacing, bool keepRuns) {
        return (broken.lines.size() == 1 || broken.lines.size() * lineSpacing <= room + kSamePlace)
            && !(keepRuns && broken.runSplit);
    };
    const auto fitsAt = [&](int size, bool keepRuns) {
        const double scale = double(size) / own;
        return fits(breakLines(measured, width, scale, Punctuation::Ignored), spacing * scale, keepRuns);
    };
    // The largest size from `smallest` up to the text's own that fits, 0 for none.
    const auto largest = [&](int smallest, bool keepRuns) {
        if (smallest > own || !fitsAt(smallest, keepRuns))
            return 0;
        int fitting = smallest, tooLarge = own + 1;
        while (fitting + 1 < tooLarge) {
            const int size = (fitting + tooLarge) / 2;
            (fitsAt(size, keepRuns) ? fitting : tooLarge) = size;
        }
        return fitting;
    };
    const bool fitsAsItIs = own >= kReadablePixels && fitsAt(own, true);
    int size = fitsAsItIs ? own : largest(kReadablePixels, true);
    const bool runsWhole = size > 0;
    if (!runsWhole)
        size = std::max(1, largest(1, false));
    // The size found is laid out in its own measure; where scaling the widths
    // misjudged it by a hair, the next size down is taken.
    for (;; --size) {
        placed.font.setPixelSize(size);
        std::optional<MeasuredText> remeasured;
        if (size != own)
            remeasured.emplace(text, placed.font, columnar);
        const MeasuredText& exact = remeasured ? *remeasured : measured;
        placed.lineSpacing = size == own ? spacing : QFontMetricsF(placed.font).lineSpacing();
        BrokenText broken = breakLines(exact, width);
        if (!fits(broken, placed.lineSpacing, runsWhole))
            broken = breakLines(exact, width, 1, Punctuation::Ignored);
        placed.lines = broken.lines;
        placed.column = exact.column();
        if (size == 1 || fits(broken, placed.lineSpacing, runsWhole))
            return;
    }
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
    FilledBand filled{band.height, {}, band.heading, band.headed, band.together};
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
    filled.together = grown(band.together);
    return filled;
}

FilledReport fillReport(const Layout& layout, const Rows& rows, const Progress& progress)
{
    constexpr int kRowsPerProgress = 100;
    FilledReport report{fill(layout.reportHeader, rows, -1), fill(layout.pageHeader, rows, -1),
                        fill(layout.pageFooter, rows, -1), fill(layout.reportFooter, rows, -1), {}};
    const int total = int(rows.values.size());
    report.details.reserve(total);
    for (int row = 0; row < total; ++row) {
        report.details.push_back(fill(layout.detail, rows, row));
        if (progress && (row + 1) % kRowsPerProgress == 0)
            progress(row + 1, total);
    }
    return report;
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
    // Whether a stretch fits a sheet of its own, under the heading when a
    // sheet starting with it would repeat the heading above it.
    const auto fitsASheet = [&](double top, double bottom) {
        const bool underHeading = headsRows && top >= heading.bottom - kSamePlace && top < headed.bottom - kSamePlace;
        const double room = sheet - (underHeading ? heading.bottom - heading.top : 0);
        return bottom - top <= room + kSamePlace;
    };
    const auto inside = [](double place, double top, double bottom) {
        return top + kSamePlace < place && place < bottom - kSamePlace;
    };
    const auto cutsWhole = [&](double place) {
        if (inside(place, together.top, together.bottom) && fitsASheet(together.top, together.bottom))
            return true;
        return std::any_of(fields.begin(), fields.end(), [&](const FilledField& field) {
            if (field.lines.isEmpty() || !inside(place, field.lineTop(0), field.lineTop(field.lines.size())))
                return false;
            if (fitsASheet(field.lineTop(0), field.lineTop(field.lines.size())))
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
        if (!cutsWhole(place) && !partsHeadingFromRows(place))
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
