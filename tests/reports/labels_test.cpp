// The envelope-label printout: one label per customer of the stored customer
// list, down the page, eight to an A4 page.
#include "reports/datareport1.h"
#include "tests/reports/printout_fixture.h"

namespace {

using Labels = CustomerPrintouts;

// A label's top-left corner on the paper: the left margin, and one label height per label above it.
constexpr double kLeft = 1000;
constexpr double kLabelHeight = 2025;

TEST_F(Labels, EachCustomerIsOneLabelInTheListsOrder)
{
    addCustomers({
        {QStringLiteral("北京华信科技有限公司"), QStringLiteral("北京市海淀区中关村大街1号"), QStringLiteral("张伟"),
         QStringLiteral("010-62345678"), QStringLiteral("010-62345679"), QStringLiteral("VIP001")},
        {QStringLiteral("O'Brien贸易"), std::nullopt, QStringLiteral("李\"小\"明"), QString(), QString(), QString()},
        {QStringLiteral("上海浦东贸易公司"), QStringLiteral("上海市浦东新区世纪大道8号"), QStringLiteral("王芳"),
         QString(), QString(), QStringLiteral("VIP003")},
    });
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport1>();
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    // Newest first; each label reads postcode, address, name, contact. The
    // customer without address and postcode prints neither, and keeps its full height.
    EXPECT_EQ(page.text(), QStringLiteral("VIP003 上海市浦东新区世纪大道8号 上海浦东贸易公司 王芳 "
                                          "O'Brien贸易 李\"小\"明 "
                                          "VIP001 北京市海淀区中关村大街1号 北京华信科技有限公司 张伟"));
    for (int label = 0; label < 3; ++label) {
        SCOPED_TRACE(label);
        const double top = label * kLabelHeight;
        const QString name = QStringList{QStringLiteral("上海浦东贸易公司"), QStringLiteral("O'Brien贸易"),
                                         QStringLiteral("北京华信科技有限公司")}[label];
        const QString contact = QStringList{QStringLiteral("王芳"), QStringLiteral("李\"小\"明"), QStringLiteral("张伟")}[label];
        expectAt(page, name, kLeft + 360, top + 735);
        expectAt(page, contact, kLeft + 1845, top + 1200);
    }
    expectAt(page, QStringLiteral("VIP003"), kLeft + 15, 0);
    expectAt(page, QStringLiteral("上海市浦东新区世纪大道8号"), kLeft + 60, 390);
    expectAt(page, QStringLiteral("VIP001"), kLeft + 15, 2 * kLabelHeight);
}

TEST_F(Labels, EightLabelsFillAPageAndTheRestGoOn)
{
    addNumberedCustomers(10);
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport1>();
    ASSERT_EQ(pages.size(), 2u);
    expectAt(pages[0], QStringLiteral("客户10"), kLeft + 360, 735);
    expectAt(pages[0], QStringLiteral("客户03"), kLeft + 360, 7 * kLabelHeight + 735);
    EXPECT_EQ(pages[0].find(QStringLiteral("客户02")), nullptr);
    expectAt(pages[1], QStringLiteral("客户02"), kLeft + 360, 735);
    expectAt(pages[1], QStringLiteral("VIP01"), kLeft + 15, kLabelHeight);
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
    EXPECT_EQ(textIn(pages[0], QRectF(kLeft + 60 - 30, 390 - 30, 5025, 345)), address) << pages[0].text().toStdString();
    EXPECT_EQ(textIn(pages[0], QRectF(kLeft + 360 - 30, 735 - 30, 4605, 465)), name);
    for (const PdfWord& word : pages[0].words)
        EXPECT_LE(word.right, kLeft + 60 + 5025 + 20) << word.text.toStdString();
    expectAt(pages[0], QStringLiteral("第二家"), kLeft + 360, kLabelHeight + 735);
}

} // namespace

namespace {

// A text of `length` characters cut from a Chinese pattern, the widest kind of text.
QString chineseText(const QString& pattern, int length)
{
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

// A label's address wraps onto the lines its box holds down to the name
// before it prints smaller: up to 80 characters at 6 pt or more; a name or
// contact of up to 30 characters at 7 pt or more; every text reads back
// whole inside its label, however long. Sizes are measured on the paper
// against the same box's text at its designed size.
TEST_F(Labels, ALongTextWrapsInItsBoxBeforeItShrinksAndPrintsWholeAtAReadableSize)
{
    const QString place = QStringLiteral("广东省深圳市福田区华强北街道华强北路一零零二号华强电子世界三号楼二层甲区二百一十八室");
    const QString company = QStringLiteral("深圳市华强北电子世界科技发展有限公司");
    const struct {
        const char* what;
        QString Customer::*field;
        QString pattern;
        double left, top, width, room;   // the box and the room down to what lies under it, twips
        double designed;                 // points
        int upTo;                        // characters printed at `floor` points or more
        double floor;
        int longest;                     // what the column holds, up to 100
    } boxes[] = {
        {"address", nullptr, place, 60, 390, 5025, 345, 12, 80, 6, 100},
        {"name", &Customer::name, company, 360, 735, 4605, 465, 12, 30, 7, 100},
        {"contact", &Customer::contact, place, 1845, 1200, 1695, 735, 14.25, 30, 7, 50},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.what);
        exec(QStringLiteral("delete from company"));
        // The first label (printed last) measures the box's designed size.
        std::vector<QString> texts{QStringLiteral("短")};
        for (int length = 30; length <= box.longest; length += 10)
            texts.push_back(chineseText(box.pattern, length));
        std::vector<Customer> customers;
        for (const QString& text : texts) {
            Customer customer{QStringLiteral("客户"), QStringLiteral("地址"), QStringLiteral("联系人"), QString(), QString(), QString()};
            if (box.field) customer.*box.field = text;
            else customer.address = text;
            customers.push_back(customer);
        }
        addCustomers(customers);
        setCustomerList();
        const std::vector<PdfPage> pages = printed<reports::DataReport1>();
        const int count = int(texts.size());
        ASSERT_EQ(int(pages.size()), (count + 7) / 8);

        const auto labelBox = [&](int label) {   // label 0 is the newest customer's
            return QRectF(kLeft + box.left - 30, (label % 8) * kLabelHeight + box.top - 30, box.width + 60, box.room);
        };
        const PdfPage& last = pages[(count - 1) / 8];
        const PdfWord* designed = last.find(texts[0]);
        ASSERT_TRUE(designed);
        const double designedHeight = designed->bottom - designed->top;
        for (int i = 1; i < count; ++i) {
            const int label = count - 1 - i;
            const QString& text = texts[i];
            SCOPED_TRACE(text.size());
            const PdfPage& page = pages[label / 8];
            EXPECT_EQ(textIn(page, labelBox(label)).toStdString(), text.toStdString());
            double smallest = box.designed;
            for (const PdfWord& word : page.words) {
                if (!labelBox(label).contains(word.left, word.top))
                    continue;
                smallest = std::min(smallest, box.designed * (word.bottom - word.top) / designedHeight);
                EXPECT_LE(word.right, kLeft + box.left + box.width + 20) << word.text.toStdString();
                EXPECT_LE(word.bottom, (label % 8) * kLabelHeight + box.top + box.room + 20) << word.text.toStdString();
            }
            if (text.size() <= box.upTo)
                EXPECT_GE(smallest, box.floor);
        }
    }
}

} // namespace
