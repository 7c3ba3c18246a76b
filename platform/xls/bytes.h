/*
 * Appends values to one QByteArray: every multi-byte number goes through put, which writes it
 * least significant byte first, and f64 writes a double's bit pattern the same way. The patch
 * methods overwrite bytes already written and never grow the array.
 */
#pragma once
// Little-endian byte building for the workbook's binary records.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace xls {

class Bytes {
public:
    void u8(std::uint8_t value) { data_.append(char(value)); }
    void u16(std::uint16_t value) { put(value); }
    void u32(std::uint32_t value) { put(value); }
    void u64(std::uint64_t value) { put(value); }
    void f64(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    // UTF-16LE code units, no length and no terminator.
    void utf16(const QString& text) { utf16(text.constData(), text.size()); }
    void utf16(const QChar* characters, qsizetype count)
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // Two bytes per QChar, copied straight from memory because the host order already matches
        // the little-endian output.
        data_.append(reinterpret_cast<const char*>(characters), 2 * count);
#else
        for (qsizetype i = 0; i < count; ++i)
            u16(characters[i].unicode());
#endif
    }
    // Characters of U+0000 to U+00FF, one byte each.
    void latin1(const QChar* characters, qsizetype count)
    {
        // One resize, then each character's low byte: a code unit above 0xFF would lose its high
        // byte, so callers pass Latin-1 characters only.
        const qsizetype at = data_.size();
        data_.resize(at + count);
        char* out = data_.data() + at;
        for (qsizetype i = 0; i < count; ++i)
            out[i] = char(characters[i].unicode());
    }
    void zeros(qsizetype count) { data_.append(count, '\0'); }
    void bytes(const QByteArray& other) { data_.append(other); }
    void raw(const char* bytes, qsizetype size) { data_.append(bytes, size); }

    // Overwrites four bytes already written (an offset known only later).
    void patchU32(qsizetype at, std::uint32_t value) { qToLittleEndian(value, data_.data() + at); }
    // The range from at to at plus bytes.size() must lie within what is already written.
    void patch(qsizetype at, const Bytes& bytes) { std::memcpy(data_.data() + at, bytes.data_.constData(), bytes.size()); }

    void reserve(qsizetype size) { data_.reserve(size); }
    qsizetype size() const { return data_.size(); }
    const QByteArray& data() const { return data_; }

private:
    template <class T>
    void put(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        data_.append(raw, sizeof(T));
    }

    QByteArray data_;
};

} // namespace xls
