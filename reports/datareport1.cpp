#include "reports/datareport1.h"

#include <cmath>

namespace reports {
namespace {

constexpr double kLabelHeight = 2025;
constexpr int kLabelsPerSheet = 8;   // on A4 label stock

} // namespace

print::Layout labelLayout()
{
    print::Layout layout;
    layout.caption = QStringLiteral("标签打印");
    layout.reportWidth = 5145;
    layout.detail.height = kLabelHeight;
    // The label keeps its designed 1,000-twip margin on the left and none on
    // the right; the height the labels of a sheet leave is split into a strip
    // at the top and one at the foot, where printers print nothing.
    layout.page.leftMargin = 1000;
    layout.page.rightMargin = 0;
    layout.page.topMargin = layout.page.bottomMargin =
        std::floor((print::paperSizeTwips(layout.page.paper).height() - kLabelsPerSheet * kLabelHeight) / 2);

    const print::Font large{14.25, true};
    const print::Font normal{12, false};
    // A label keeps its size on the label stock: a long address or name prints smaller instead.
    layout.detail.fixedHeight = true;
    layout.detail.fields = {
        print::textBox(QStringLiteral("Text1"), 15, 0, 1695, 285, large),
        print::textBox(QStringLiteral("Text2"), 60, 390, 5025, 285, normal),
        print::textBox(QStringLiteral("Text4"), 360, 735, 4605, 345, normal),
        print::textBox(QStringLiteral("Text3"), 1845, 1200, 1695, 555, large),
        print::line(QStringLiteral("Line1"), 15, 1935, 4875, 0),
        print::line(QStringLiteral("Line2"), 5102, 0, 0, 1770),
    };
    return layout;
}

DataReport1::DataReport1() : CustListPrintout(QStringLiteral("DataReport1")) {}

std::unique_ptr<print::Report> DataReport1::DataReport_Initialize(const print::Progress& progress)
{
    return custListReport(labelLayout(), {{QStringLiteral("Text1"), QStringLiteral("company_postcode")},
                                          {QStringLiteral("Text2"), QStringLiteral("company_address")},
                                          {QStringLiteral("Text3"), QStringLiteral("company_connect")},
                                          {QStringLiteral("Text4"), QStringLiteral("company_name")}}, progress);
}

} // namespace reports
