#include "platform/db/codepage.h"

#include <QByteArray>
#include <QString>
#include <iconv.h>

namespace db::codepage {
namespace {

// One GBK converter for the run; glibc's CP936 is the code page the
// slips were laid out for.
class GbkEncoder {
public:
    GbkEncoder() : cd_(iconv_open("CP936", "UTF-8")) {}
    ~GbkEncoder() { if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_); }
    GbkEncoder(const GbkEncoder&) = delete;
    GbkEncoder& operator=(const GbkEncoder&) = delete;

    // Bytes the character takes in GBK; a character GBK cannot hold is
    // written as "?" and so takes one.
    int bytesOf(QStringView character)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return 1;
        QByteArray in = character.toUtf8();
        char out[8];
        char* inPtr = in.data();
        size_t inLeft = static_cast<size_t>(in.size());
        char* outPtr = out;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 1;
        return static_cast<int>(sizeof out - outLeft);
    }

private:
    iconv_t cd_;
};

} // namespace

int displayColumns(QStringView text)
{
    static GbkEncoder encoder;
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {
            ++width;
            continue;
        }
        // A surrogate pair is one character.
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        width += encoder.bytesOf(text.mid(i, length)) >= 2 ? 2 : 1;
        i += length - 1;
    }
    return width;
}

} // namespace db::codepage
