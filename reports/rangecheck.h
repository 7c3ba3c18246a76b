#pragma once
// The two date boxes of a report or an analysis: a run and an export take
// the dates the boxes show. A box holding a typed text that is no date
// ("2009-6-31", "2009-5") refuses both with the window's own message, start
// first, so no other date takes its place; so does a box left blank, unless
// the window takes a blank box for no limit (the sales detail report).
namespace ui { class DatePicker; }

namespace rangecheck {

struct Messages {
    const char* badStart;
    const char* badEnd;
};

// The report windows' words (the analyses have their own).
inline constexpr Messages kReportMessages{"开始日期非法", "结束日期非法"};

enum class Blank { Refused, NoLimit };

// Whether both boxes show a date (or, with Blank::NoLimit, nothing);
// otherwise the message of the first that does not (plain OK box), and false.
bool datesShown(const ui::DatePicker* start, const ui::DatePicker* end, const Messages& messages,
                Blank blank = Blank::Refused);

} // namespace rangecheck
