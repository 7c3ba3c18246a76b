// The envelope-label printout: one label per customer of the stored customer
// list, down the page, eight to an A4 page.
#include "reports/datareport1.h"
#include "tests/reports/printout_fixture.h"

#include <QTemporaryDir>

namespace {

using Labels = CustomerPrintouts;

// A label's top-left corner on the paper: the left margin, and under the
// strip the eight labels of an A4 sheet leave at its top (and its foot), one
// label height per label above it.
constexpr double kLeft = 1000;
constexpr double kTop = 318;
constexpr double kLabelHeight = 2025;

TEST_F(Labels, EachCustomerIsOneLabelInTheListsOrder)
{
    addCustomers({
        {QStringLiteral("北京华信科技有限公司"), QStringLiteral("北京市海淀区中关村大街1号"), QStringLiteral("张伟"),
         QStringLiteral("010-62345678"), QStringLiteral("010-62345679"), QStringLiteral("VIP001")},
        {QStringLiteral("O'Brien贸易"), std::nullopt, QStringLiteral("李\"小\"明"), QString(), QString(), QString()},
        {QStringLiteral("上海浦东贸易公司"), QStringLiteral("上海市浦东新区世纪大道8号"), QStringLiteral("王芳"),
         QString(), QString(), QStringLiteral("VIP003")},
        // A card number and a mobile number too wide for their boxes, a mail address in the address.
        {QStringLiteral("深圳市客户2009贸易有限公司"), QStringLiteral("深圳市南山区科技园路1号邮箱kh2009.wang@example.com"),
         QStringLiteral("13912345678"), QString(), QString(), QStringLiteral("6222021234567890123")},
    });
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport1>();
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    // Newest first; each label reads postcode, address, name, contact, a
    // number or mail address whole on its line. The customer without address
    // and postcode prints neither, and keeps its full height.
    EXPECT_EQ(page.text(), QStringLiteral("6222021234567890123 深圳市南山区科技园路1号邮箱kh2009.wang@example.com "
                                          "深圳市客户2009贸易有限公司 13912345678 "
                                          "VIP003 上海市浦东新区世纪大道8号 上海浦东贸易公司 王芳 "
                                          "O'Brien贸易 李\"小\"明 "
                                          "VIP001 北京市海淀区中关村大街1号 北京华信科技有限公司 张伟"));
    for (int label = 0; label < 3; ++label) {
        SCOPED_TRACE(label);
        const double top = kTop + (label + 1) * kLabelHeight;
        const QString name = QStringList{QStringLiteral("上海浦东贸易公司"), QStringLiteral("O'Brien贸易"),
                                         QStringLiteral("北京华信科技有限公司")}[label];
        const QString contact = QStringList{QStringLiteral("王芳"), QStringLiteral("李\"小\"明"), QStringLiteral("张伟")}[label];
        expectAt(page, name, kLeft + 360, top + 735);
        expectAt(page, contact, kLeft + 1845, top + 1200);
    }
    expectAt(page, QStringLiteral("6222021234567890123"), kLeft + 15, kTop);
    expectAt(page, QStringLiteral("VIP003"), kLeft + 15, kTop + kLabelHeight);
    expectAt(page, QStringLiteral("上海市浦东新区世纪大道8号"), kLeft + 60, kTop + kLabelHeight + 390);
    expectAt(page, QStringLiteral("VIP001"), kLeft + 15, kTop + 3 * kLabelHeight);
}

TEST_F(Labels, EightLabelsFillAPageAndTheRestGoOn)
{
    addNumberedCustomers(10);
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport1>();
    ASSERT_EQ(pages.size(), 2u);
    expectAt(pages[0], QStringLiteral("VIP10"), kLeft + 15, kTop);
    expectAt(pages[0], QStringLiteral("客户10"), kLeft + 360, kTop + 735);
    expectAt(pages[0], QStringLiteral("客户03"), kLeft + 360, kTop + 7 * kLabelHeight + 735);
    EXPECT_EQ(pages[0].find(QStringLiteral("客户02")), nullptr);
    expectAt(pages[1], QStringLiteral("VIP02"), kLeft + 15, kTop);
    expectAt(pages[1], QStringLiteral("客户02"), kLeft + 360, kTop + 735);
    expectAt(pages[1], QStringLiteral("VIP01"), kLeft + 15, kTop + kLabelHeight);
    EXPECT_EQ(pages[1].words.size(), 8u);
}

TEST_F(Labels, OnlyTheCustomersOfTheStoredListPrint)
{
    addNumberedCustomers(3);
    struct Case {
        const char* what;
        QString condition;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a quick search", QStringLiteral("company_name like ") + sqltext::containing(QStringLiteral("02")),
         QStringLiteral("VIP02 地址02 客户02 联系人02")},
        {"a search that finds nobody prints no label", QStringLiteral("company_name like ")
             + sqltext::containing(QStringLiteral("O'Neil")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCustomerList(c.condition);
        const std::vector<PdfPage> pages = printed<reports::DataReport1>();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].text(), c.text);
    }
}

} // namespace

namespace {

// A label keeps its size: a long address and name print whole, inside their boxes.
TEST_F(Labels, ALongAddressAndNamePrintWholeOnTheirLabel)
{
    const QString address = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室");
    const QString name = QStringLiteral("深圳市华强北电子世界科技发展有限公司");
    addCustomers({{QStringLiteral("第二家"), QStringLiteral("北京路1号"), QStringLiteral("李四"), QString(), QString(), QString()},
                  {name, address, QStringLiteral("张伟"), QString(), QString(), QStringLiteral("VIP001")}});
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport1>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textIn(pages[0], QRectF(kLeft + 60 - 30, kTop + 390 - 30, 5025, 345)), address) << pages[0].text().toStdString();
    EXPECT_EQ(textIn(pages[0], QRectF(kLeft + 360 - 30, kTop + 735 - 30, 4605, 465)), name);
    for (const PdfWord& word : pages[0].words)
        EXPECT_LE(word.right, kLeft + 60 + 5025 + 20) << word.text.toStdString();
    expectAt(pages[0], QStringLiteral("第二家"), kLeft + 360, kTop + kLabelHeight + 735);
}

} // namespace

namespace {

// A label's text wraps onto the lines its box holds, grown down to what lies
// under it, before it prints smaller: an address of up to 80 characters at
// 6 pt or more, a name or contact of up to 30 at 7 pt or more; every text
// reads back whole inside its box, however long. All-Chinese texts, the widest.
TEST(LabelText, WrapsInItsBoxBeforeItShrinksAndPrintsWholeAtAReadableSize)
{
    const QString pattern = QStringLiteral("广东省深圳市福田区华强北街道华强北路一零零二号华强电子世界三号楼二层甲区二百一十八室");
    const struct {
        const char* column;
        int field;                       // its place among the label's fields
        double left, top, width, room;   // the box and the room down to what lies under it, twips
        int upTo;                        // the characters printed at `floor` points or more
        double floor;
    } boxes[] = {{"company_address", 1, 60, 390, 5025, 345, 80, 6},
                 {"company_name", 2, 360, 735, 4605, 465, 30, 7},
                 {"company_connect", 3, 1845, 1200, 1695, 735, 30, 7}};
    print::Layout layout = reports::labelLayout();
    print::Rows rows{{}, {}};
    for (const auto& box : boxes) {
        layout.detail.fields[box.field].dataField = QString::fromLatin1(box.column);
        rows.columns << QString::fromLatin1(box.column);
    }
    for (const auto& box : boxes)
        for (int length = 30; length <= 100; length += 10) {
            rows.values.push_back({QStringLiteral("地址"), QStringLiteral("客户"), QStringLiteral("联系人")});
            rows.values.back()[&box - boxes] = QString(pattern.repeated(3)).left(length);
        }
    QTemporaryDir dir;
    const print::Report report(layout, rows);
    ASSERT_TRUE(report.writePdf(dir.filePath(QStringLiteral("labels.pdf"))));
    const std::vector<PdfPage> pages = readPdf(dir.filePath(QStringLiteral("labels.pdf")));
    ASSERT_EQ(pages.size(), 3u);
    for (int label = 0; label < int(rows.values.size()); ++label) {
        const auto& box = boxes[label / 8];
        const QString& text = rows.values[label][label / 8];
        SCOPED_TRACE(std::string(box.column) + " of " + std::to_string(text.size()));
        const QRectF room(kLeft + box.left, kTop + (label % 8) * kLabelHeight + box.top, box.width, box.room);
        const QRectF starts = room.adjusted(-30, -30, 0, -30);   // where the box's words start
        EXPECT_EQ(textIn(pages[label / 8], starts).toStdString(), text.toStdString());
        for (const PdfWord& word : pages[label / 8].words)
            if (starts.contains(word.left, word.top))
                EXPECT_TRUE(room.adjusted(-20, -20, 20, 20).contains(QRectF(word.left, word.top, word.right - word.left, word.bottom - word.top)));
        const print::Page& page = report.pages().at(label / 8);
        const auto placed = std::find_if(page.begin(), page.end(), [&](const print::PlacedBand& band) { return band.row == label; });
        ASSERT_NE(placed, page.end());
        const double points = placed->filled->fields[box.field].font.pixelSize() / print::kTwipsPerPoint;
        if (text.size() <= box.upTo)
            EXPECT_GE(points, box.floor);
    }
}

} // namespace

namespace {

// A contact with a number typed beside the name, parted by punctuation of
// either width, or a time typed with the Chinese colon: the number prints
// whole on a line of the contact's box, at the size it prints at alone where
// the box holds the lines, and no line starts with closing punctuation or
// ends with opening punctuation where the box holds the number otherwise; the
// same on paper as from the preview.
TEST_F(Labels, ANumberBesideAContactsNamePrintsWholeOnItsLine)
{
    const struct {
        QString contact;
        QStringList lines;
        bool asLargeAsAlone;   // at the size "13912345678" prints at alone
    } contacts[] = {
        {QStringLiteral("王经理，13912345678"), {QStringLiteral("王经理，"), QStringLiteral("13912345678")}, true},
        {QStringLiteral("王经理,13912345678"), {QStringLiteral("王经理,"), QStringLiteral("13912345678")}, true},
        {QStringLiteral("李四、13812345678"), {QStringLiteral("李四、"), QStringLiteral("13812345678")}, true},
        {QStringLiteral("王经理；13912345678"), {QStringLiteral("王经理；"), QStringLiteral("13912345678")}, true},
        {QStringLiteral("王经理，１３９１２３４５６７８"), {QStringLiteral("王经理，"), QStringLiteral("１３９１２３４５６７８")}, false},
        // "（13712345678）" is too wide for a line at the number's size: the brackets go where they fit.
        {QStringLiteral("张先生（13712345678）"), {QStringLiteral("张先生（"), QStringLiteral("13712345678）")}, false},
        // A time typed with the input method's colon is a number too (a page holds eight labels).
        {QStringLiteral("收货时间：上午9：30-11：30"), {QStringLiteral("收货时间："), QStringLiteral("上午"), QStringLiteral("9：30-11：30")}, false},
    };
    std::vector<Customer> customers{{QStringLiteral("客户0"), QString(), QStringLiteral("13912345678"), QString(), QString(), QString()}};
    for (const auto& c : contacts)
        customers.push_back({QStringLiteral("客户%1").arg(customers.size()), QString(), c.contact, QString(), QString(), QString()});
    addCustomers(customers);
    setCustomerList();

    const std::pair<const char*, std::vector<PdfPage>> roads[] = {{"paper", printed<reports::DataReport1>()},
                                                                  {"preview", printedFromPreview(QStringLiteral("DataReport1"))}};
    for (const auto& [road, pages] : roads) {
        ASSERT_EQ(pages.size(), 1u) << road;
        // The contact's box of the label printed `place`th from the top, grown down to the rule under it.
        const auto box = [&](int place) { return QRectF(kLeft + 1845 - 30, kTop + place * kLabelHeight + 1200 - 30, 1695 + 60, 735); };
        const std::vector<double> alone = wordHeights(pages[0], box(int(std::size(contacts))));
        ASSERT_EQ(alone.size(), 1u) << road;
        for (int place = 0; place < int(std::size(contacts)); ++place) {
            const auto& c = contacts[std::size(contacts) - 1 - place];   // newest first
            SCOPED_TRACE(std::string(road) + ": " + c.contact.toStdString());
            EXPECT_EQ(linesIn(pages[0], box(place)), c.lines);
            if (c.asLargeAsAlone)
                for (double height : wordHeights(pages[0], box(place)))
                    EXPECT_EQ(height, alone[0]);
        }
    }
}

} // namespace
