#pragma once
// Customers in a scratch database, the main window's customer-list SQL, and
// the printouts written to PDF and read back.
#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/print/printservice.h"
#include "platform/ui/windows.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/pdftext.h"
#include "tests/support/scratch.h"

#include <QRectF>
#include <cmath>
#include <optional>

// Asserts a word is on the page with its box's top-left corner at (left, top) twips.
inline void expectAt(const PdfPage& page, const QString& text, double left, double top)
{
    const PdfWord* word = page.find(text);
    ASSERT_TRUE(word) << text.toStdString() << " not on the page: " << page.text().toStdString();
    EXPECT_NEAR(word->left, left, 30) << text.toStdString();
    EXPECT_NEAR(word->top, top, 30) << text.toStdString();
}

// The lines of the words of the page whose top-left corner lies in the box
// (twips), top to bottom, each without blanks.
inline QStringList linesIn(const PdfPage& page, const QRectF& box)
{
    PdfPage inside;
    for (const PdfWord& word : page.words)
        if (box.contains(word.left, word.top)) inside.words.push_back(word);
    QStringList lines = inside.lines();
    for (QString& line : lines)
        line.remove(QLatin1Char(' '));
    return lines;
}

// How high each of those words prints, to a twip: as high as its font is large.
inline std::vector<double> wordHeights(const PdfPage& page, const QRectF& box)
{
    std::vector<double> heights;
    for (const PdfWord& word : page.words)
        if (box.contains(word.left, word.top))
            heights.push_back(std::round(word.bottom - word.top));
    return heights;
}

// Those words read top to bottom and left to right, joined without blanks: a
// text wrapped in its box reads back whole.
inline QString textIn(const PdfPage& page, const QRectF& box)
{
    return linesIn(page, box).join(QString());
}

class CustomerPrintouts : public ScratchProgram {
protected:
    struct Customer {
        QString name;
        std::optional<QString> address;   // nullopt: Null
        QString contact, tel, fax, postcode;
    };

    // Inserts the customers in order (so the last one has the highest id).
    void addCustomers(const std::vector<Customer>& customers)
    {
        for (const Customer& c : customers) {
            exec(QStringLiteral("insert into company (company_name, company_address, company_connect, company_tel,"
                                " company_fax, company_postcode, KH_CZZ, KH_GK) values (%1, %2, %3, %4, %5, %6, 'system', '1')")
                     .arg(sqltext::quoted(c.name), c.address ? sqltext::quoted(*c.address) : QStringLiteral("Null"),
                          sqltext::quoted(c.contact), sqltext::quoted(c.tel), sqltext::quoted(c.fax),
                          sqltext::quoted(c.postcode)));
        }
    }

    // Numbered customers "客户01", "客户02", ... with their own address and contact.
    void addNumberedCustomers(int count)
    {
        std::vector<Customer> customers;
        for (int i = 1; i <= count; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            customers.push_back({QStringLiteral("客户") + n, QStringLiteral("地址") + n, QStringLiteral("联系人") + n,
                                 QStringLiteral("tel") + n, QStringLiteral("fax") + n, QStringLiteral("VIP") + n});
        }
        addCustomers(customers);
    }

    // The customer list as the main window stores it: newest first, with an optional search condition.
    static void setCustomerList(const QString& condition = QString())
    {
        Mymode::CustListSql = QStringLiteral("select id,company_name,company_address,company_connect,company_tel,"
                                             "company_fax,company_mobil,company_postcode from company")
            + (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition)
            + QStringLiteral(" order by id desc");
    }

    template <class Printout>
    std::vector<PdfPage> printed()
    {
        const QString file = path(QStringLiteral("printout.pdf"));
        QString error;
        EXPECT_TRUE(Printout::writePdf(file, &error)) << error.toStdString();
        return readPdf(file);
    }

    // The printout opened by its window's name and printed with its
    // preview's print button on a printer reporting `strips` it cannot print.
    std::vector<PdfPage> printedFromPreview(const QString& window, const QMarginsF& strips = {})
    {
        print::RecordingPrinter printer(dir.path());
        printer.setUnprintable(strips);
        ui::Form* preview = ui::Windows::open(window);
        EXPECT_TRUE(preview);
        if (!preview)
            return {};
        preview->show();
        clickWithMouse(preview->control<ui::CommandButton>(QStringLiteral("cmdPrint")));
        ui::Windows::unload(preview);
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(printer.pdfFiles().size(), 1);
        return printer.pdfFiles().isEmpty() ? std::vector<PdfPage>() : readPdf(printer.pdfFiles().constFirst());
    }
};
