#pragma once
// What a purchase order stores, in one transaction: the header in Jhd, one
// JhMX row per line, the stock of each purchased product raised and the
// supplier's unpaid amount, purchase total and quantity raised.
#include "common/columnrules.h"

#include <QString>
#include <vector>

namespace purchasestore {

struct Line {
    QString product, price, quantity, total;
    bool filled = true;   // false: an empty row 0 (linerows::LineRows::filled)
    int row = 0;          // its row on screen, from 0: a refusal names it
};

struct Purchase {
    QString number;     // Sal_NO
    QString supplier;   // the supplier box as typed (not trimmed)
    QString date, total, paid, remarks;
    std::vector<Line> lines;   // the rows that are lines (linerows::LineRows::lines)
};

enum class Stored {
    No,                // nothing stored; the reason has been shown
    Yes,
    SupplierMissing    // purchase and stock stored; no supplier row bears the name
};

// Stores the purchase, reading stock and balances as they stand at the save.
// A failure rolls everything back and shows "进货单未能保存：" and the reason.
Stored store(const Purchase& purchase);

// A box's text counts as an amount (blanks around it allowed).
bool isAmount(const QString& text);

// The boxes of the purchase's lines ("第2行单价…"), for the save path to
// check with the window's own (common/savepath).
std::vector<columnrules::Box> lineBoxes(const Purchase& purchase);

} // namespace purchasestore
