/*
 * Reads a PDF's words with their boxes by running pdftotext -bbox and parsing its XML output into
 * pages of words, with coordinates scaled from points to twips. PdfPage rebuilds printed lines by
 * grouping words on their top edges and ordering each group left to right. unspaced,
 * wordsNotReadWhole and pagesHoldingWhole compare texts against those lines with blanks or
 * non-letters dropped, so neither a text's wrapping nor a reader's word splits matter. wordsWithin
 * checks places on the paper and lettersOf checks character content.
 */
#include "tests/support/pdftext.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

QString PdfPage::text() const
{
    QStringList texts;
    for (const PdfWord& word : words)
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

QStringList PdfPage::lines() const
{
    std::vector<PdfWord> sorted = words;
    // std::sort is not stable, so words with equal tops come in no set order; the sort of each row
    // below fixes the left-to-right order.
    std::sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
    std::vector<std::vector<PdfWord>> rows;
    for (const PdfWord& word : sorted) {
        // A word joins the current row when its top lies at most 40 twips below the top of the
        // row's first word, which is the row's highest because the words come sorted. For example,
        // tops 100, 130 and 141 give the rows {100, 130} and {141}.
        if (rows.empty() || word.top - rows.back().front().top > 40)
            rows.emplace_back();
        rows.back().push_back(word);
    }
    QStringList lines;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
        QStringList texts;
        for (const PdfWord& word : row)
            texts.append(word.text);
        lines.append(texts.join(QLatin1Char(' ')));
    }
    return lines;
}

const PdfWord* PdfPage::find(const QString& text) const
{
    for (const PdfWord& word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

QString PdfPage::unspaced() const
{
    // For example, a line "总 计" over a line "12" gives "总计12".
    return lines().join(QString()).remove(QLatin1Char(' '));
}

QString PdfPage::wordsWithin(const QMarginsF& strips) const
{
    // Each strip shrinks by a twip, so a word that reaches into a strip only by rounding is not
    // counted; a left strip of 80 twips counts words whose left edge lies under 79.
    const QMarginsF strip = strips - QMarginsF(1, 1, 1, 1);
    QStringList near;
    for (const PdfWord& word : words)
        if (word.left < strip.left() || word.top < strip.top() || word.right > width - strip.right()
            || word.bottom > height - strip.bottom())
            near.append(word.text);
    return near.join(QLatin1Char(' '));
}

QString lettersOf(const QString& text)
{
    // NFKC turns presentation forms and full-width characters into their plain letters before the
    // sort, so two readings of the same text compare equal.
    QString letters = text.normalized(QString::NormalizationForm_KC).remove(QLatin1Char(' '));
    std::sort(letters.begin(), letters.end());
    return letters;
}

namespace {
// The letters and digits of the text in compatibility form: a reader places
// the signs next to a number in right-to-left text where bidi puts them.
QString lettersAndDigits(const QString& text)
{
    QString kept;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            kept += c;
    return kept;
}
} // namespace

QStringList wordsNotReadWhole(const std::vector<PdfWord>& words, const QString& text)
{
    PdfPage inside;
    inside.words = words;
    QStringList read;
    for (const QString& line : inside.lines()) {
        // Each line is kept both in reading order and reversed, so a right-to-left word printed in
        // visual order still matches.
        const QString form = lettersAndDigits(line);
        QString reversed = form;
        std::reverse(reversed.begin(), reversed.end());
        read << form << reversed;
    }
    QStringList missing;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString form = lettersAndDigits(word);
        // A word counts as read when its letters and digits stand together in one line's form; a
        // word made only of signs has an empty form, which any line contains.
        if (std::none_of(read.begin(), read.end(), [&](const QString& line) { return line.contains(form); }))
            missing << word;
    }
    return missing;
}

int pagesHoldingWhole(const std::vector<PdfPage>& pages, const QString& text)
{
    // Blanks are dropped from the wanted text too, to match unspaced(); a page counts once however
    // often it holds the text.
    const QString wanted = QString(text).remove(QLatin1Char(' '));
    return int(std::count_if(pages.begin(), pages.end(), [&](const PdfPage& page) { return page.unspaced().contains(wanted); }));
}

std::vector<PdfPage> readPdf(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A process that cannot start, takes more than a minute or exits non-zero gives no pages, just
    // like an unreadable file.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};

    // pdftotext gives points and a point is 20 twips, so a page 595 points wide becomes 11900
    // twips.
    constexpr double kTwipsPerPoint = 20;
    std::vector<PdfPage> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
            pages.back().width = xml.attributes().value(QLatin1String("width")).toDouble() * kTwipsPerPoint;
            pages.back().height = xml.attributes().value(QLatin1String("height")).toDouble() * kTwipsPerPoint;
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const auto at = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble() * kTwipsPerPoint; };
            PdfWord word;
            word.left = at("xMin");
            word.top = at("yMin");
            word.right = at("xMax");
            word.bottom = at("yMax");
            // readElementText reads up to the word's end element, so the loop goes on with the
            // next element.
            word.text = xml.readElementText();
            pages.back().words.push_back(word);
        }
    }
    return pages;
}
