/*
 * Sends every print job through one replaceable service. current() holds a function-local pointer
 * that starts at the default printer; printOnDefault calls through it, and setPrintService swaps
 * it, with null restoring the default. RecordingPrinter installs itself when built and puts back
 * the previous service when destroyed, so nested recorders must be destroyed in the reverse order
 * of their creation.
 */
#include "platform/print/printservice.h"

#include <QDir>

namespace print {

namespace {

class DefaultPrinter : public PrintService {
public:
    bool print(const Report& report, QString* error) override { return report.printOnDefaultPrinter(error); }
};

PrintService* defaultPrinter()
{
    static DefaultPrinter printer;
    return &printer;
}

PrintService*& current()
{
    static PrintService* service = defaultPrinter();
    return service;
}

} // namespace

bool printOnDefault(const Report& report, QString* error)
{
    return current()->print(report, error);
}

PrintService* setPrintService(PrintService* service)
{
    PrintService* previous = current();
    current() = service ? service : defaultPrinter();
    return previous;
}

RecordingPrinter::RecordingPrinter(const QString& folder) : folder_(folder)
{
    previous_ = setPrintService(this);
}

RecordingPrinter::~RecordingPrinter()
{
    setPrintService(previous_);
}

bool RecordingPrinter::print(const Report& report, QString* error)
{
    if (noPrinter_) {
        if (error) *error = QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。");
        return false;
    }
    printed_.push_back(report.layout());
    // The number counts the files before this one plus one, so the first job writes print1.pdf.
    const QString file = QDir(folder_).filePath(QStringLiteral("print%1.pdf").arg(pdfFiles_.size() + 1));
    pdfFiles_ << file;
    return report.writePdf(file, error, unprintable_);
}

} // namespace print
