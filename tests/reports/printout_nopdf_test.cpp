// The envelope labels and the customer list on a machine without a printer:
// a click on the preview's print button tells the operator so and keeps the
// printout as a PDF file the operator names; declined, nothing is written.
#include "platform/print/printservice.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/windows.h"
#include "tests/reports/printout_fixture.h"
#include "tests/support/printers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace {

using PrintoutsWithoutPrinter = CustomerPrintouts;

// Sends a press and then a release at the widget's centre straight to it, so the button gets a
// left click with no real mouse. The press reports the left button held and the release reports
// none, as a real click does.
void leftClick(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

TEST_F(PrintoutsWithoutPrinter, EachPrintoutIsOfferedAsAPdfFile)
{
    // With no printer reported, every click on the print button in the loop goes down the
    // save-as-PDF path. The check at the end proves that no job reached the printer.
    print::RecordingPrinter printer(dir.path());
    printer.setNoPrinter(true);
    addNumberedCustomers(2);
    setCustomerList();
    const QString offer = QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？");
    QString chosen;
    QString suggested;
    // Takes the place of the save dialog. It records the name it was offered and answers with
    // whatever `chosen` holds at that moment, so each printout is saved to its own file.
    ui::setSaveFileChooser([&](const ui::SaveFileRequest& request) {
        suggested = request.suggested;
        return chosen;
    });

    const std::pair<const char*, const char*> printouts[] = {{"DataReport1", "标签打印"}, {"DataReport2", "列表打印"}};
    for (const auto& [kind, caption] : printouts) {
        SCOPED_TRACE(kind);
        ui::Form* preview = ui::Windows::open(QString::fromLatin1(kind));
        ASSERT_TRUE(preview);
        preview->show();
        auto* print = preview->control<ui::CommandButton>(QStringLiteral("cmdPrint"));

        // Set before the click, because the chooser reads `chosen` only when the dialog is asked
        // for.
        chosen = dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".pdf"));
        // With Yes queued for the offer, exactly two messages follow. The first is the offer and
        // the second is the confirmation, which names the saved file in native separators.
        messages.answerNext(ui::Answer::Yes);
        leftClick(print);
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].text, offer);
        EXPECT_EQ(messages.shown()[0].title, QString::fromUtf8(caption));
        EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(messages.shown()[1].text, QStringLiteral("已保存为 PDF 文件：") + QDir::toNativeSeparators(chosen));
        EXPECT_EQ(messages.shown()[1].title, QString::fromUtf8(caption));
        messages.clear();
        EXPECT_TRUE(suggested.startsWith(QDir(dir.path()).filePath(QStringLiteral("Printouts/")) + QString::fromUtf8(caption)))
            << suggested.toStdString();
        const std::vector<PdfPage> pages = readPdf(chosen);
        ASSERT_GE(pages.size(), 1u);
        EXPECT_TRUE(pages[0].text().contains(QStringLiteral("客户01")));
        EXPECT_TRUE(pages[0].text().contains(QStringLiteral("客户02")));
        EXPECT_EQ(wordsWhereNothingPrints(pages, {}), QString());   // the file may go to any printer

        // Declined: no file, the preview stays for another try.
        QFile::remove(chosen);
        // The file from the first pass was just removed. If it exists after No, the declined click
        // wrote it.
        messages.answerNext(ui::Answer::No);
        leftClick(print);
        expectOnly(offer, ui::Icon::Question, QString::fromUtf8(caption));
        EXPECT_FALSE(QFile::exists(chosen));
        EXPECT_EQ(ui::Windows::loaded(QString::fromLatin1(kind)), preview);
        ui::Windows::unload(preview);
    }
    // Neither printout reached a printer in either pass.
    EXPECT_TRUE(printer.printed().empty());
    // The chooser captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    ui::setSaveFileChooser({});
}

} // namespace
