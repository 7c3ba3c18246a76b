#include "platform/print/lineends.h"

#include <QRegularExpression>
#include <algorithm>

namespace print {
namespace {

// What a character does where a line may end.
struct Role {
    bool blank = false;
    bool joins = false;         // stands in a run with its neighbours that do too
    bool opens = false;         // no line ends with it
    bool closes = false;        // no line starts with it
    bool endsCaption = false;   // a colon that is no time's
    bool endsAreaCode = false;  // a closing parenthesis, held to the number after it: "(0571)88886666"
};

// Which characters of the text stand in a time ("12:30", "9:05:30", and
// "9：30" as a Chinese input method types it), an amount in groups of three
// ("1,234,567") or the "://" of a web address; none when it has no such sign.
std::vector<bool> inTimesAmountsAndAddresses(const QString& text)
{
    std::vector<bool> inside;
    if (!text.contains(QLatin1Char(':')) && !text.contains(QChar(0xFF1A)) && !text.contains(QLatin1Char(',')))
        return inside;
    // Digits of either width; the comma of an amount in half width only (the
    // Chinese comma parts numbers).
    static const QRegularExpression number(QStringLiteral(
        "(?<![0-9\\x{FF10}-\\x{FF19},:\\x{FF1A}])"
        "(?:[0-9\\x{FF10}-\\x{FF19}]{1,2}(?:[:\\x{FF1A}][0-9\\x{FF10}-\\x{FF19}]{2}){1,2}|[0-9]{1,3}(?:,[0-9]{3})+)"
        "(?![0-9\\x{FF10}-\\x{FF19}])"
        "|(?<=[A-Za-z])://"));
    inside.resize(text.size());
    for (auto found = number.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        std::fill(inside.begin() + match.capturedStart(), inside.begin() + match.capturedEnd(), true);
    }
    return inside;
}

// Whether the characters before and after `at` are digits of either width.
bool betweenDigits(const QString& text, qsizetype at, qsizetype next)
{
    return at > 0 && next < text.size() && text.at(at - 1).isDigit() && text.at(next).isDigit();
}

Role roleOf(QChar c, bool inTimeOrAmount, bool betweenDigits)
{
    if (isBlank(c))
        return {.blank = true};
    // A full-width digit, letter or sign (as a Chinese input method types
    // them) does what its half-width form does.
    if (c.decompositionTag() == QChar::Wide)
        c = c.decomposition().front();
    static const QString joining = QStringLiteral("-.@_/+#&%'*=~$\u00A5\\|^`");
    static const QString closing = QStringLiteral(",.;:!?)]}>\u3001\u3002\u060C\u061B\u061F\u06D4");
    static const QString opening = QStringLiteral("([{<");
    const QChar::Category category = c.category();
    Role role;
    role.joins = inTimeOrAmount || category == QChar::Number_DecimalDigit
        || (c.isLetterOrNumber() && c.script() == QChar::Script_Latin) || joining.contains(c);
    role.closes = !inTimeOrAmount
        && (closing.contains(c) || category == QChar::Punctuation_Close || category == QChar::Punctuation_FinalQuote);
    role.opens = opening.contains(c) || category == QChar::Punctuation_Open || category == QChar::Punctuation_InitialQuote;
    // A colon between digits ends no caption, whatever the numbers are.
    role.endsCaption = c == QLatin1Char(':') && !inTimeOrAmount && !betweenDigits;
    role.endsAreaCode = c == QLatin1Char(')');
    return role;
}

} // namespace

std::vector<LineEnd> lineEndsOf(const QString& text, const std::vector<qsizetype>& starts)
{
    const int count = int(starts.size()) - 1;
    const std::vector<bool> inside = inTimesAmountsAndAddresses(text);
    std::vector<Role> roles;
    roles.reserve(count);
    for (int i = 0; i < count; ++i)
        roles.push_back(roleOf(text.at(starts[i]), !inside.empty() && inside[starts[i]],
                               betweenDigits(text, starts[i], starts[i + 1])));
    // The first character from each on that is not a blank.
    std::vector<int> solid(count + 1, count);
    for (int i = count - 1; i >= 0; --i)
        solid[i] = roles[i].blank ? solid[i + 1] : i;

    std::vector<LineEnd> ends(count, LineEnd::Never);
    int before = -1;   // the last character before that is not a blank
    for (int i = 0; i < count; ++i) {
        if (before >= 0) {
            const Role& last = roles[before];
            const Role next = solid[i] < count ? roles[solid[i]] : Role{};
            const bool blank = solid[i] - before > 1;
            ends[i] = !blank && (last.joins || last.endsAreaCode) && next.joins ? LineEnd::Never
                : last.opens || next.closes             ? LineEnd::Loose
                : blank || last.endsCaption             ? LineEnd::Strong
                                                        : LineEnd::Weak;
        }
        if (!roles[i].blank)
            before = i;
    }
    return ends;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace print
