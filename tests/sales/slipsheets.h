#pragma once
// The sheets of a printed slip read back from its PDF file, held to what a
// courier expects of them: every sheet carries an item or a closing line, the
// item heading stands only above items, every item is there once and in
// order, and the slip ends with its closing lines.
#include "tests/support/pdftext.h"

#include <QStringList>
#include <algorithm>

struct SlipShape {
    QString heading;         // the item heading's caption line as read back
    QStringList closing;     // the slip's last lines, from the total on
};

// What is wrong with the sheets, one line per fault; empty when nothing is.
inline QStringList slipSheetFaults(const std::vector<PdfPage>& pages, const SlipShape& shape, const QStringList& items)
{
    QStringList faults, all;
    const auto isRule = [](const QString& line) { return !line.isEmpty() && line.count(QLatin1Char('-')) == line.size(); };
    for (int sheet = 0; sheet < int(pages.size()); ++sheet) {
        const QStringList lines = pages[sheet].lines();
        const bool carries = std::any_of(lines.begin(), lines.end(),
                                         [&](const QString& line) { return items.contains(line) || shape.closing.contains(line); });
        if (!carries)
            faults << QStringLiteral("sheet %1 holds no item and no closing line: %2").arg(sheet + 1).arg(lines.join(u'|'));
        for (qsizetype i = lines.indexOf(shape.heading); i >= 0; i = lines.indexOf(shape.heading, i + 1)) {
            qsizetype under = i + 1;
            while (under < lines.size() && isRule(lines[under]))
                ++under;
            if (under >= lines.size() || !items.contains(lines[under]))
                faults << QStringLiteral("sheet %1 has the heading above no item").arg(sheet + 1);
        }
        all += lines;
    }
    QStringList found;
    for (const QString& line : all)
        if (items.contains(line)) found << line;
    if (found != items)
        faults << QStringLiteral("the items are not each there once, in order");
    if (all.mid(all.size() - shape.closing.size()) != shape.closing)
        faults << QStringLiteral("the slip ends with %1").arg(all.mid(all.size() - shape.closing.size()).join(u'|'));
    return faults;
}
