/*
 * Sets up a scratch sales database with customers, order headers and lines, products and purchase
 * lines, with the clock fixed at 10:30 on 15 June 2009 for each test. Every helper builds one SQL
 * insert from its arguments and runs it through the base program's exec. Values are spliced in
 * three ways: names through sqltext::quoted, date-times wrapped by when, and numbers unquoted
 * through orNull.
 */
#pragma once
// Customers, orders with their lines, products and purchase lines in a
// scratch database, and a clock fixed on 15 June 2009.
#include "common/sqltext.h"
#include "platform/db/locale.h"
#include "tests/support/scratch.h"

class SalesData : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // Set after the base SetUp and cleared before the base TearDown, so the fixed clock covers
        // exactly the test body.
        db::locale::setClockForTests(QDateTime(QDate(2009, 6, 15), QTime(10, 30)));
    }
    void TearDown() override
    {
        db::locale::setClockForTests(std::nullopt);
        ScratchProgram::TearDown();
    }

    // Wraps the text in # signs so it is written as a #…# date literal rather than a quoted
    // string.
    static QString when(const QString& dateTime) { return QLatin1Char('#') + dateTime + QLatin1Char('#'); }
    // A null QString becomes the SQL keyword Null. Any other value goes in unquoted, so callers
    // must pass a number literal.
    static QString orNull(const QString& value) { return value.isNull() ? QStringLiteral("Null") : value; }

    int addCustomer(const QString& name)
    {
        exec(QStringLiteral("insert into company (company_name, KH_CZZ, KH_GK) values (%1, 'system', '1')")
                 .arg(sqltext::quoted(name)));
        // max(id) is the new row's id only while nothing else inserts into company in between.
        return count(QStringLiteral("select max(id) from company"));
    }

    // An order header; `key` ties its lines to it.
    void addOrder(int customer, const QString& key, const QString& dateTime, const QString& total,
                  const QString& received = QStringLiteral("0"), const QString& quantity = QStringLiteral("0"))
    {
        // The key fills both columns: key "day1" gives orderno 'SH-day1' and indexflag 'day1'. The
        // header total goes to totlemoney.
        exec(QStringLiteral("insert into sales (companyid, orderno, indexflag, salesdate, totlemoney, receivemoney, TotalNum)"
                            " values (%1, %2, %3, %4, %5, %6, %7)")
                 .arg(customer)
                 .arg(sqltext::quoted(QStringLiteral("SH-") + key), sqltext::quoted(key), when(dateTime), orNull(total),
                      orNull(received), orNull(quantity)));
    }

    // An order line; its subtotal is stored as given (the order window computes it).
    void addLine(int customer, const QString& key, const QString& dateTime, const QString& product, const QString& price,
                 const QString& quantity, const QString& subtotal, const QString& discount = QStringLiteral("100"))
    {
        // The subtotal is written to the unitprice column and the discount to zk, with 100 as the
        // default.
        exec(QStringLiteral("insert into SalesMX (companyid, indexflag, salesdate, productname, price, num, zk, unitprice)"
                            " values (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(customer)
                 .arg(sqltext::quoted(key), when(dateTime), sqltext::quoted(product), orNull(price), orNull(quantity),
                      orNull(discount), orNull(subtotal)));
    }

    // On each day at 9:00 an order of 1 with one line of 笔, 1 × 1.
    void ordersOfOneOn(std::initializer_list<const char*> days)
    {
        // Every order made here belongs to one newly added customer.
        const int c = addCustomer(QStringLiteral("甲"));
        int key = 0;
        for (const char* when : days) {
            // Keys count up by position (day1, day2, …), so a repeated day still gets its own
            // order.
            const QString order = QStringLiteral("day") + QString::number(++key);
            // Each day must be a date text that takes a time after it, e.g. "2009-6-1" becomes
            // "2009-6-1 9:00:00".
            const QString at = QString::fromLatin1(when) + QStringLiteral(" 9:00:00");
            addOrder(c, order, at, QStringLiteral("1"));
            addLine(c, order, at, QStringLiteral("笔"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        }
    }

    void addProduct(const QString& name, const QString& description, const QString& inPrice, const QString& stock)
    {
        // The in-price and the stock count go in unquoted through orNull.
        exec(QStringLiteral("insert into product (product, description, InPrice, KCL) values (%1, %2, %3, %4)")
                 .arg(sqltext::quoted(name), sqltext::quoted(description), orNull(inPrice), orNull(stock)));
    }

    void addPurchase(const QString& product, const QString& supplier, const QString& dateTime, const QString& amount,
                     const QString& quantity)
    {
        // The amount is stored in the unitprice column of JhMX.
        exec(QStringLiteral("insert into JhMX (productname, GYS_ID, JH_DATE, unitprice, num) values (%1, %2, %3, %4, %5)")
                 .arg(sqltext::quoted(product), sqltext::quoted(supplier), when(dateTime), orNull(amount), orNull(quantity)));
    }

    // QDate yields an invalid date for impossible values such as day(2009, 2, 30).
    static QDate day(int year, int month, int dayOfMonth) { return QDate(year, month, dayOfMonth); }
};
