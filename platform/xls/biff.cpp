/*
 * Builds BIFF8 record bytes: each record is a 16-bit id, a 16-bit body length and the body, and
 * the string helpers write a character count, a flags byte of 0x01 and UTF-16 units. SharedStrings
 * keeps one copy per distinct text behind a hash index and counts each add as a use; write lays
 * the table out as SST plus CONTINUE records and then an EXTSST whose offsets are positions in
 * that same stream, so all adds must come before write.
 */
#include "platform/xls/biff.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace xls::biff {
namespace {

constexpr qsizetype kMaxCellText = 32767;
constexpr std::uint8_t kUtf16Flag = 0x01;
constexpr std::uint32_t kMaxIndexBuckets = 128;

} // namespace

void Stream::record(std::uint16_t id, const Bytes& body)
{
    // The length field is 16 bits, so callers split longer data into CONTINUE records themselves,
    // as SharedStrings::write does.
    Q_ASSERT(body.size() <= kMaxRecordBody);
    out_.u16(id);
    out_.u16(std::uint16_t(body.size()));
    out_.bytes(body.data());
}

void unicodeString(Bytes& out, const QString& text)
{
    out.u16(std::uint16_t(text.size()));
    out.u8(kUtf16Flag);
    out.utf16(text);
}

void shortUnicodeString(Bytes& out, const QString& text)
{
    // Cut to 255 characters so the count fits its single byte.
    const QString cut = text.left(255);
    out.u8(std::uint8_t(cut.size()));
    out.u8(kUtf16Flag);
    out.utf16(cut);
}

std::uint32_t SharedStrings::add(const QString& text)
{
    ++uses_;
    // Hashing only the first 32,767 characters lets a longer text match the cut copy it is stored
    // as.
    const std::u16string_view characters(reinterpret_cast<const char16_t*>(text.utf16()),
                                         std::size_t(std::min(text.size(), kMaxCellText)));
    const auto hash = std::uint32_t(std::hash<std::u16string_view>()(characters));
    // Growing before the insert keeps at most half the places used, so the probe loop below always
    // reaches a free place; the first add finds no places and grows to 1024.
    if (2 * (texts_.size() + 1) > slots_.size())
        growIndex();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        Slot& slot = slots_[place];
        if (slot.index == 0) {
            texts_.push_back(text.left(kMaxCellText));
            // The place holds the table index plus one, so 0 can mark a free place.
            slot = {hash, std::uint32_t(texts_.size())};
            return slot.index - 1;
        }
        if (slot.hash == hash) {
            const QString& kept = texts_[slot.index - 1];
            if (std::u16string_view(reinterpret_cast<const char16_t*>(kept.utf16()), std::size_t(kept.size())) == characters)
                return slot.index - 1;
        }
    }
}

void SharedStrings::growIndex()
{
    // Sizes stay powers of two so masking the hash gives a place; entries move by their kept hash,
    // without hashing the texts again.
    std::vector<Slot> grown(std::max<std::size_t>(1024, 2 * slots_.size()));
    const std::size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.index == 0)
            continue;
        std::size_t place = slot.hash & mask;
        while (grown[place].index != 0)
            place = (place + 1) & mask;
        grown[place] = slot;
    }
    slots_.swap(grown);
}

void SharedStrings::write(Stream& out) const
{
    // The SST body split into record-sized pieces. A string's count and flags
    // stay in one piece; its characters may run on into the next piece, which
    // then starts with the flags byte again.
    std::vector<Bytes> pieces(1);
    pieces[0].u32(uses_);
    pieces[0].u32(std::uint32_t(texts_.size()));
    struct Start {
        std::size_t piece;
        qsizetype offset;
    };
    std::vector<Start> starts;
    starts.reserve(texts_.size());
    for (const QString& text : texts_) {
        // A text of Latin-1 characters only is stored with one byte each.
        const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
        const qsizetype characterSize = wide ? 2 : 1;
        const std::uint8_t flags = wide ? kUtf16Flag : 0;
        // Room is needed for the count, the flags byte and one character, so a string's header
        // never ends a piece: a wide text with the piece at 8,221 bytes needs 8,226 and starts a
        // new piece.
        if (pieces.back().size() + 3 + characterSize > kMaxRecordBody)
            pieces.emplace_back();
        starts.push_back({pieces.size() - 1, pieces.back().size()});
        pieces.back().u16(std::uint16_t(text.size()));
        pieces.back().u8(flags);
        qsizetype done = 0;
        while (done < text.size()) {
            // Counted in whole characters: a wide text with one byte left gets 0 and continues in
            // a new piece.
            const qsizetype room = (kMaxRecordBody - pieces.back().size()) / characterSize;
            if (room == 0) {
                pieces.emplace_back();
                pieces.back().u8(flags);
                continue;
            }
            const qsizetype count = std::min(room, text.size() - done);
            if (wide)
                pieces.back().utf16(text.constData() + done, count);
            else
                pieces.back().latin1(text.constData() + done, count);
            done += count;
        }
    }

    std::vector<qsizetype> piecePositions;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        piecePositions.push_back(out.position());
        out.record(i == 0 ? Sst : Continue, pieces[i]);
    }

    // EXTSST: where every n-th string starts, so readers can seek into the table.
    const auto count = std::uint32_t(texts_.size());
    // At least 8 strings per bucket and at most 128 buckets: 2,000 texts give 16 per bucket and
    // 125 entries, 500 texts give 8 per bucket.
    const std::uint32_t perBucket = std::max<std::uint32_t>(8, (count + kMaxIndexBuckets - 1) / kMaxIndexBuckets);
    Bytes index;
    index.u16(std::uint16_t(perBucket));
    for (std::uint32_t i = 0; i < count; i += perBucket) {
        const Start& start = starts[i];
        const qsizetype inRecord = 4 + start.offset;   // past the record header
        // The string's absolute position in the stream: its piece's record position plus header
        // and offset.
        index.u32(std::uint32_t(piecePositions[start.piece] + inRecord));
        index.u16(std::uint16_t(inRecord));
        index.u16(0);
    }
    out.record(ExtSst, index);
}

} // namespace xls::biff
