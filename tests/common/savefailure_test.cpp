// The text of a refused save: the window's words, the database's reason where
// the window shows it, and the busy sentence when another workstation held the file.
#include "common/savefailure.h"
#include "common/savepath.h"

#include <gtest/gtest.h>

// A refusal for any other reason keeps its own words; one with the reason
// shown gives the busy sentence in the reason's place.
TEST(RefusedSaveText, BusySentenceFollowsTheWindowsWords)
{
    const db::Error busy(QStringLiteral("数据库正忙，另一个程序正在使用它"), db::Error::Kind::Busy);
    const db::Error other(QStringLiteral("constraint failed"));
    const QString sentence = QString::fromUtf8(savefailure::kBusyText);
    EXPECT_EQ(savefailure::text(QStringLiteral("记录无法删除"), other), QStringLiteral("记录无法删除"));
    EXPECT_EQ(savefailure::text(QStringLiteral("记录无法删除"), busy), QStringLiteral("记录无法删除。") + sentence);
    EXPECT_EQ(savefailure::text(QStringLiteral("订单未能保存："), other, savefailure::Reason::Shown),
              QStringLiteral("订单未能保存：constraint failed"));
    EXPECT_EQ(savefailure::text(QStringLiteral("订单未能保存："), busy, savefailure::Reason::Shown),
              QStringLiteral("订单未能保存：") + sentence);
}

// The save path's words for a failed write: always why, after the window's
// own words; a change made elsewhere in the window's own words when it has them.
TEST(RefusedSaveText, TheSavePathAlwaysSaysWhy)
{
    const db::Error busy(QStringLiteral("数据库正忙"), db::Error::Kind::Busy);
    const db::Error full(QStringLiteral("磁盘已满"));
    const db::Error stale(QStringLiteral("记录已改变"), db::Error::Kind::Conflict);
    const db::Error gone(QStringLiteral("记录已删除"), db::Error::Kind::Deleted);
    const QString sentence = QString::fromUtf8(savefailure::kBusyText);
    const struct {
        const char* words;
        const db::Error& error;
        const char* changedElsewhere;
        QString expected;
    } cases[] = {
        {"设置保存失败", full, "", QStringLiteral("设置保存失败：磁盘已满")},
        {"客户资料未能保存：", full, "", QStringLiteral("客户资料未能保存：磁盘已满")},
        {"设置保存失败", busy, "", QStringLiteral("设置保存失败。") + sentence},
        {"客户资料未能保存：", busy, "", QStringLiteral("客户资料未能保存：") + sentence},
        {"客户资料未能保存：", stale, "请重新打开", QStringLiteral("请重新打开")},
        {"客户资料未能保存：", gone, "请重新打开", QStringLiteral("请重新打开")},
        {"客户资料未能保存：", stale, "", QStringLiteral("客户资料未能保存：记录已改变")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savepath::failureText(QString::fromUtf8(c.words), c.error, QString::fromUtf8(c.changedElsewhere)),
                  c.expected)
            << c.words;
}
