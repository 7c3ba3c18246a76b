#pragma once
// The two date boxes of a report or an analysis: a run and an export take
// the dates the boxes show. A box that shows no date, left blank or holding a
// typed text that is no date ("2009-6-31", "2009-5"), refuses both with the
// window's own message, start first, so no other date takes its place.
namespace ui { class DatePicker; }

namespace rangecheck {

struct Messages {
    const char* badStart;
    const char* badEnd;
};

// The report windows' words (the analyses have their own).
inline constexpr Messages kReportMessages{"开始日期非法", "结束日期非法"};

// Whether both boxes show a date; otherwise the message of the first that
// does not (plain OK box), and false.
bool datesShown(const ui::DatePicker* start, const ui::DatePicker* end, const Messages& messages);

} // namespace rangecheck
