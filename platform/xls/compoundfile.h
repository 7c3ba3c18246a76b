#pragma once
// The OLE2 compound-file container of an Excel 97-2003 workbook: a file of
// 512-byte sectors holding one stream, "Workbook", under the root storage.
#include <QByteArray>
#include <cstdint>

namespace xls {

// A compound file whose only stream is the workbook stream of `size` bytes,
// laid out around it: the file is `before`, the stream, then `after`. Streams
// under the 4096-byte cutoff live in the mini stream, as readers expect.
struct Container {
    QByteArray before;
    QByteArray after;
};
Container compoundFile(std::uint32_t size);

} // namespace xls
