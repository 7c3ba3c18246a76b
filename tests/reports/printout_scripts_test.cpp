// Customers written right to left, in mixed directions and in full width, on
// the labels and on the list, read back from the PDF of every printer.
#include "reports/datareport1.h"
#include "reports/datareport2.h"
#include "tests/reports/printout_fixture.h"
#include "tests/support/printers.h"

#include <QFontMetricsF>

namespace {

using PrintoutScripts = CustomerPrintouts;

// A text as the pages put it on the paper of a printer that reports `strips`:
// its page, its box (twips of the paper) and the whole text, with its font.
struct PrintedText {
    int page;
    QRectF box;
    QString text;
    QFont font;
};

std::vector<PrintedText> printedTexts(const print::Report& report, const QMarginsF& strips)
{
    const print::Sheet sheet = print::sheetFor(report.layout(), strips);
    const print::FilledReport bands = print::fillReport(report.layout(), report.rows());
    const std::vector<print::Page> pages = print::paginate(report.layout(), bands, sheet);
    std::vector<PrintedText> texts;
    for (int page = 0; page < int(pages.size()); ++page)
        for (const print::PlacedBand& placed : pages[page])
            for (const print::FilledField& field : placed.filled->fields) {
                if (field.lines.isEmpty() || !placed.holds(field.lineTop(0)))
                    continue;
                const QRectF box(placed.left + field.box.left(), placed.top - placed.from + field.box.top(), field.box.width(),
                                 std::max(field.box.height(), field.lines.size() * field.lineSpacing));
                const QString text = field.field->kind == print::Field::Kind::Label
                    ? field.field->caption
                    : report.rows().text(placed.row, field.field->dataField);
                texts.push_back({page, QRectF(box.topLeft() * sheet.scale, box.size() * sheet.scale), text, field.font});
            }
    return texts;
}

// The text with a blank for each character that parts runs: a Chinese
// character, and any sign but those inside a code (either width).
QString runsOf(QString text)
{
    for (QChar& c : text) {
        const QChar half = c.decompositionTag() == QChar::Wide ? c.decomposition().front() : c;
        if (half.script() == QChar::Script_Han || !(half.isLetterOrNumber() || half.isMark() || QStringLiteral("-.@_/+#&%'*=~$\\|^`").contains(half)))
            c = QLatin1Char(' ');
    }
    return text;
}

// On each printer every word prints inside the box of its text, across and
// down, and none where the printer prints nothing; every character of a text
// reads back, and each of its words and numbers that fits its box at 6 pt
// unbroken.
TEST_F(PrintoutScripts, EveryWordStaysInItsBoxAndReadsBackWhole)
{
    const QString arabic = QStringLiteral("شارع الملك فهد، الرياض 12345، المملكة العربية السعودية");
    addCustomers({
        {QStringLiteral("شركة النور للتجارة"), arabic, QStringLiteral("محمد عبد الله"), QStringLiteral("+966 11 234 5678"),
         QString(), QStringLiteral("VIP2026000123")},
        {QStringLiteral("חברת השלום בע״מ"), QStringLiteral("רחוב הרצל 15, תל אביב-יפו 6100000, ישראל"), QStringLiteral("דוד כהן"),
         QStringLiteral("03-1234567"), QStringLiteral("03-7654321"), QString()},
        {QStringLiteral("Al-Noor 贸易 شركة"), QStringLiteral("深圳市南山区 Tel Aviv רחוב הרצל 15 شارع الملك فهد 12345"),
         QStringLiteral("Ahmed 王 أحمد"), QString(), QString(), QStringLiteral("SA-12345")},
        {QStringLiteral("华为ＶＩＰ客户"), QStringLiteral("北京市朝阳区建国路８８号ＳＯＨＯ现代城Ａ座１２０３室"),
         QStringLiteral("１３８００１３８０００"), QStringLiteral("１３８００１３８０００"), QStringLiteral("０１０－８５８６９９６６"),
         QStringLiteral("ＶＩＰ２０２６０００１２３")},
        // Over 150 characters: as wide as the paper twice over on one line.
        {QStringLiteral("مؤسسة الخليج"), QStringList(3, arabic).join(u' '), QString(), QString(), QString(), QString()},
        // Numbers parted by punctuation, as a Chinese input method types it and in half width.
        {QStringLiteral("华星商行（杭州）有限公司"), QStringLiteral("杭州市西湖区文三路1号、2号，邮编310000；电话0571-88886666"),
         QStringLiteral("张先生（13712345678）"), QStringLiteral("0571-88886666，13800138000，13900139000"),
         QStringLiteral("0571-88886666；0571-88886667（传真）"), QStringLiteral("VIP2026，0001")},
        {QStringLiteral("王氏贸易(上海)"), QStringLiteral("上海市浦东新区世纪大道8号,电话:021-58886666"), QStringLiteral("王经理,13912345678"),
         QStringLiteral("021-58886666;13800138000"), QStringLiteral("１３８００１３８０００，１３９００１３９０００"), QString()},
    });
    setCustomerList();
    using Make = std::unique_ptr<print::Report> (*)(const print::Progress&);
    const std::pair<const char*, Make> printouts[] = {{"labels", &reports::DataReport1::DataReport_Initialize},
                                                     {"list", &reports::DataReport2::DataReport_Initialize}};
    for (const auto& [what, make] : printouts)
        for (const ReportingPrinter& printer : kReportingPrinters) {
            SCOPED_TRACE(std::string(what) + ", " + printer.what);
            const std::unique_ptr<print::Report> report = make({});
            const QString file = path(QStringLiteral("printout.pdf"));
            ASSERT_TRUE(report->writePdf(file, nullptr, printer.strips));
            const std::vector<PdfPage> pages = readPdf(file);
            EXPECT_EQ(wordsWhereNothingPrints(pages, printer.strips), QString());
            const std::vector<PrintedText> texts = printedTexts(*report, printer.strips);
            std::vector<int> placed(pages.size());
            for (const PrintedText& printed : texts) {
                SCOPED_TRACE(printed.text.toStdString());
                ASSERT_LT(printed.page, int(pages.size()));
                std::vector<PdfWord> words;
                for (const PdfWord& word : pages[printed.page].words)
                    if (printed.box.adjusted(-30, -60, -30, 0).contains(word.left, word.top)) {
                        EXPECT_LE(word.right, printed.box.right() + 20) << word.text.toStdString();
                        EXPECT_LE(word.bottom, printed.box.bottom() + 60) << word.text.toStdString();
                        words.push_back(word);
                    }
                placed[printed.page] += int(words.size());
                QString read;
                for (const PdfWord& word : words)
                    read += word.text;
                EXPECT_EQ(lettersOf(read), lettersOf(printed.text)) << read.toStdString();
                QFont smallest = printed.font;
                smallest.setPixelSize(int(6 * print::kTwipsPerPoint));
                // A line may end between Chinese characters and at punctuation,
                // not inside a word or a number.
                for (const QString& word : wordsNotReadWhole(words, runsOf(printed.text)))
                    EXPECT_GT(QFontMetricsF(smallest).horizontalAdvance(word), printed.box.width()) << word.toStdString();
            }
            // No word prints outside the boxes.
            for (size_t page = 0; page < pages.size(); ++page)
                EXPECT_EQ(placed[page], int(pages[page].words.size())) << pages[page].text().toStdString();
        }
}

} // namespace
