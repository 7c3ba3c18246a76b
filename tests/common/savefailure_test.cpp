// The text of a refused save: the window's words, then the database's reason,
// or the busy sentence when another workstation held the file.
#include "common/savefailure.h"
#include "common/savepath.h"

#include <gtest/gtest.h>

// Every refusal says why after the window's words: straight after words
// that end open or end their sentence, else after "：" (the busy sentence
// after "。"); a delete's busy sentence keeps no word of kept input.
TEST(RefusedSaveText, WhyFollowsTheWindowsWords)
{
    const db::Error busy(QStringLiteral("数据库正忙，另一个程序正在使用它"), db::Error::Kind::Busy);
    const db::Error other(QStringLiteral("磁盘已满"));
    const QString sentence = QString::fromUtf8(savefailure::kBusyText);
    const QString deleteSentence = QString::fromUtf8(savefailure::kBusyDeleteText);
    const struct {
        const char* words;
        const db::Error& error;
        QString saved, deleted;
    } cases[] = {
        {"记录无法删除", other, QStringLiteral("记录无法删除：磁盘已满"), QStringLiteral("记录无法删除：磁盘已满")},
        {"记录无法删除", busy, QStringLiteral("记录无法删除。") + sentence, QStringLiteral("记录无法删除。") + deleteSentence},
        {"订单未能保存：", busy, QStringLiteral("订单未能保存：") + sentence, QStringLiteral("订单未能保存：") + deleteSentence},
        {"信息未能发送到短讯列队！", other, QStringLiteral("信息未能发送到短讯列队！磁盘已满"),
         QStringLiteral("信息未能发送到短讯列队！磁盘已满")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savefailure::text(QString::fromUtf8(c.words), c.error), c.saved) << c.words;
        EXPECT_EQ(savefailure::deleteText(QString::fromUtf8(c.words), c.error), c.deleted) << c.words;
    }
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
