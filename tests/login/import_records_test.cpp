// Writing an import from a source given in memory: the mapping, the owner,
// the contact tied to its own customer, the own-format extras and the counts.
#include "tests/support/scratch.h"
#include "tests/support/sqliteshell.h"

#include "common/database.h"
#include "login/importrecords.h"

#include <map>

namespace {

using mdb::ValueKind;

// An in-memory mdb::Source. tables() lists names in the order they were added. Asking for a table
// that was never added throws NoSuchTable, which is the error that
// TableThatCannotBeReadWritesNothing expects to escape. Adding a name a second time replaces its
// rows but lists the name twice.
class FakeSource : public mdb::Source {
public:
    void add(const QString& name, mdb::TableRows rows)
    {
        names_ << name;
        tables_[name] = std::move(rows);
    }
    QStringList tables() const override { return names_; }
    // Goes through rows(), so an unknown table throws here as well, and every call returns a copy
    // of the whole table.
    std::vector<mdb::Column> columns(const QString& table) const override { return rows(table).columns; }
    mdb::TableRows rows(const QString& table) const override
    {
        const auto found = tables_.find(table);
        if (found == tables_.end()) throw mdb::Error(mdb::Error::Reason::NoSuchTable, table);
        return found->second;
    }

private:
    QStringList names_;
    std::map<QString, mdb::TableRows> tables_;
};

// Every column is typed Text and the rows are stored as given. Nothing checks that a row has as
// many values as there are names, so ownCustomers can append typed values to a row afterwards.
mdb::TableRows textTable(const QStringList& names, const std::vector<QVariantList>& rows)
{
    mdb::TableRows table;
    for (const QString& name : names) table.columns.push_back({name, ValueKind::Text});
    table.rows = rows;
    return table;
}

// A default QVariant is null. Rows use it for an empty cell, and the tests expect such a cell to
// be stored as SQL NULL, for example company_tel and KH_LXR.tel for 李四.
const QVariant kNull;

// Each test writes into ScratchProgram's database. The tests read it back with exec, count and
// scalar, while the imports write through a connection opened by import() or by the test itself.
class ImportRecords : public ScratchProgram {
protected:
    // The groups counted are the import's own: the first start's groups are removed.
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // The own-format test inserts one group and expects exactly one afterwards, so any group
        // seeded at start would throw that count off.
        exec(QStringLiteral("delete from client_type"));
    }
    login::ImportOutcome import(const QString& table, const std::vector<login::FieldMapping>& mapping)
    {
        // The connection lives only for this call. importRecords takes it by reference and writes
        // everything through it.
        const auto main = database::openMain();
        return login::importRecords(source, table, mapping, *main);
    }
    // Every contact whose companyid is the customer with that contact name.
    int contactsOfTheirOwnCustomer()
    {
        // Counts join rows, so a contact attached to another company, or a customer without a
        // contact, lowers the result. With customers for 张三 and 李四 the expected value is 2.
        return count("select count(*) from KH_LXR l inner join company c on c.id = l.companyid "
                     "where l.Connect_name = c.company_connect");
    }

    FakeSource source;
};

// Each pair is the company column, then the source field that fills it. The contact's name, phone
// and address come from these same fields, as the KH_LXR checks below show. Two-element entries
// carry no box label; the three-element form adds the label used in messages.
const std::vector<login::FieldMapping> kNameContactPhone{
    {"company_name", "名称"}, {"company_connect", "人"}, {"company_tel", "电话"}, {"company_address", "地址"}};

// The pre-existing customer is not counted, so outcome.customers is 2 rather than 3. O'Brien
// checks that a quote passes through, and the null phone checks that NULL reaches both tables.
TEST_F(ImportRecords, MappedFieldsMakeCustomersEachWithItsContact)
{
    exec("insert into company (company_name) values ('已有客户')");
    source.add("客户", textTable({"名称", "人", "电话", "地址"},
                                 {{"甲公司", "张三", "010-1", "  北京  "}, {"O'Brien", "李四", kNull, "上海"}}));
    const login::ImportOutcome outcome = import("客户", kNameContactPhone);
    EXPECT_FALSE(outcome.ownFormat);
    EXPECT_EQ(outcome.customers, 2);
    EXPECT_EQ(outcome.contacts, 2);

    // The spaces around the address are stored as they came, in the company row and, below, in the
    // contact row.
    EXPECT_EQ(scalar("select company_address from company where company_name = '甲公司'"), "  北京  ");
    // The unmapped fax stays NULL, and every imported customer gets KH_CZZ 'system' and KH_GK '0';
    // contacts get the same values in LXR_CZZ and LXR_GK.
    EXPECT_EQ(count("select count(*) from company where company_name = 'O''Brien' and company_tel is null "
                    "and company_fax is null and KH_CZZ = 'system' and KH_GK = '0'"), 1);
    EXPECT_EQ(contactsOfTheirOwnCustomer(), 2);
    EXPECT_EQ(count("select count(*) from KH_LXR where Connect_name = '张三' and tel = '010-1' "
                    "and address = '  北京  ' and LXR_CZZ = 'system' and LXR_GK = '0'"), 1);
    EXPECT_EQ(count("select count(*) from KH_LXR where Connect_name = '李四' and tel is null"), 1);
}

// Accented, CJK and quoted text is checked in two ways: through the program's own connection, and
// by reading the file with the external SQLite shell.
TEST_F(ImportRecords, AccentedAndQuotedNamesLeaveAFileEveryToolReads)
{
    source.add("客户", textTable({"名称", "人", "电话", "地址"},
                                 {{"Bon app'", "Zoë", "020-1", "Rue d'Italie"},
                                  {"Crème brûlée", "Ångström", "020-2", kNull},
                                  {"王记商行", "王五", "13800000000", "上海"}}));
    EXPECT_EQ(import("客户", kNameContactPhone).customers, 3);

    const QString file = path(QStringLiteral("hvcrm/hvcrm.hvd"));
    // "ok" is what SQLite's integrity check returns for a sound file.
    EXPECT_EQ(integrityCheck(file), QStringLiteral("ok"));
    EXPECT_EQ(sqliteShell(file, QStringLiteral("select count(*) from company where company_name like 'Bon app%'")),
              QStringLiteral("1"));
    EXPECT_EQ(count("select count(*) from company where company_name like '王%'"), 1);
    EXPECT_EQ(count("select count(*) from KH_LXR where Connect_name = 'Zoë'"), 1);
}

// An import is all or nothing: whatever refuses a write (a refused row, a
// disk that fills up part way) ends it with its reason and nothing stays
// stored, so the same import can be tried again without doubling anything.
TEST_F(ImportRecords, AnyRefusedWriteEndsTheImportAndStoresNothing)
{
    // This customer is the only row expected after each failed import. A count of 1 company and 0
    // contacts shows that nothing from the import stayed.
    exec("insert into company (company_name) values ('已有客户')");
    // 2000 rows with 40-character addresses outgrow the eight spare pages allowed below, so the
    // disk fills after some rows have already been written, not on the first row.
    std::vector<QVariantList> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({QStringLiteral("客户%1").arg(i), QStringLiteral("联系人%1").arg(i), "010-1",
                        QString(40, QChar(u'址'))});
    source.add("很多", textTable({"名称", "人", "电话", "地址"}, many));
    // 甲 is inserted before the refused row. All-or-nothing means 甲 must be gone afterwards too.
    source.add("客户", textTable({"名称", "人", "电话", "地址"},
                                 {{"甲", "张三", "1", "a"}, {"拒绝", "李四", "2", "b"}, {"丙", "王五", "3", "c"}}));
    // The trigger aborts only the insert of 拒绝. The test checks the import's own wording, not the
    // trigger's 'refused'.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON company WHEN NEW.company_name = '拒绝' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    const struct {
        const char* table;
        bool diskFull;
        const char* why;
    } cases[] = {{"客户", false, "数据库拒绝了这项更改：它不符合数据表的规则"},
                 {"很多", true, "磁盘已满，数据没有写入：请腾出磁盘空间后再试"}};
    // Each case opens its own connection, so the page cap set below applies only to that case's
    // import.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const auto main = database::openMain();
        // The file may grow only a few pages: the disk fills part way through.
        if (c.diskFull)
            main->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(count("PRAGMA page_count") + 8));
        try {
            login::importRecords(source, QString::fromUtf8(c.table), kNameContactPhone, *main);
            ADD_FAILURE() << "imported";
        } catch (const db::Error& error) {
            // Only the start of the message is compared, so the text after the reason may vary.
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.why))) << error.message().toStdString();
        }
        // Even when importRecords throws, the connection must not be left inside a transaction;
        // otherwise later statements on it would join the unfinished write.
        EXPECT_FALSE(main->inTransaction());
        // The cap is lifted again so the counts that follow are not limited by it.
        if (c.diskFull) main->execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_EQ(count("select count(*) from company"), 1);
        EXPECT_EQ(count("select count(*) from KH_LXR"), 0);
    }
    // After both failed imports the file must still pass SQLite's integrity check.
    EXPECT_EQ(integrityCheck(path(QStringLiteral("hvcrm/hvcrm.hvd"))), QStringLiteral("ok"));
}

// A value its column cannot take leaves the customer without it, and the
// closing message names the record, the box and why; only the first ten are
// listed.
TEST_F(ImportRecords, ValueItsColumnCannotTakeIsLeftOutAndNamed)
{
    // Row 1 has a 101-character name and row 2 a 51-character contact, then ten more rows with
    // long names follow. That gives 12 rows with one bad value each.
    std::vector<QVariantList> rows{{QString(101, QChar(u'长')), "张三"}, {"乙", QString(51, QChar(u'人'))}};
    for (int i = 0; i < 10; ++i) rows.push_back({QString(101, QChar(u'长')), "王五"});
    source.add("t", textTable({"名称", "人"}, rows));
    const login::ImportOutcome outcome =
        import("t", {{"company_name", "名称", "客户名称"}, {"company_connect", "人", "联系人"}});
    // Every row still becomes a customer; only the value its column cannot take is left NULL, as
    // the next two checks show.
    EXPECT_EQ(outcome.customers, 12);
    EXPECT_EQ(count("select count(*) from company where company_name is null and company_connect = '张三'"), 1);
    EXPECT_EQ(count("select count(*) from company where company_name = '乙' and company_connect is null"), 1);
    // The headline reports a partial import because values were dropped. Row numbers count source
    // rows from 1, and each line names the box by its label from the mapping.
    QStringList lines{"数据已部分导入，请重新启动程序", "客户：导入 12 个", "联系人：导入 12 个",
                      "没有导入的值 12 个：", "客户第 1 行：客户名称太长，最多100个字", "客户第 2 行：联系人太长，最多50个字"};
    // Rows 1 and 2 above plus rows 3 to 10 make the ten listed lines. The remaining 12 − 10 = 2
    // values are only counted in the closing line.
    for (int row = 3; row <= 10; ++row) lines << QStringLiteral("客户第 %1 行：客户名称太长，最多100个字").arg(row);
    EXPECT_EQ(login::outcomeMessage(outcome), (lines << "……另有 2 个没有列出").join('\n'));
}

// A box naming a field the table lacks is refused before anything is written.
TEST_F(ImportRecords, BoxNamingNoFieldOfTheTableWritesNothing)
{
    source.add("客户", textTable({"名称", "人", "电话", "地址"}, {{"甲公司", "张三", "010-1", "北京"}}));
    std::vector<login::FieldMapping> mapping = kNameContactPhone;
    mapping.push_back({"company_fax", "没有这个字段", "传真"});
    // A bad box comes back in outcome.refusal rather than as a thrown error. The message uses the
    // box label, the typed field and the table name.
    EXPECT_EQ(import("客户", mapping).refusal, "“传真”框中的“没有这个字段”不是数据表 客户 的字段，数据没有导入，请改正后再导入");
    EXPECT_EQ(count("select count(*) from company"), 0);
    EXPECT_EQ(count("select count(*) from KH_LXR"), 0);
}

// An own-format customer table: the extra columns come from the fields of the same name.
mdb::TableRows ownCustomers(const QString& typeField)
{
    mdb::TableRows table = textTable({"company_name", typeField, "company_postcode", "company_dute", "company_area"},
                                     {{"甲", "VIP客户", "VIP1001", "KH0001", "1200"}});
    table.columns.push_back({"company_zje", ValueKind::Money});
    table.columns.push_back({"company_Zsl", ValueKind::Number});
    table.rows[0] << 25680.5 << 86.0;
    return table;
}

// Own format is detected only when the column is named exactly company_client_type. Spelled in
// another case, the table is treated as a foreign one, so only the mapping is applied and no
// products are copied.
TEST_F(ImportRecords, OwnFormatOnlyForTheExactFieldName)
{
    for (const QString& typeField : {QStringLiteral("company_client_type"), QStringLiteral("Company_Client_Type")}) {
        // The loop reuses one database, so each pass starts with empty company and product tables.
        exec("delete from company");
        exec("delete from product");
        // A local source, not the fixture's, so each pass sees only the tables added here.
        FakeSource file;
        file.add("company", ownCustomers(typeField));
        file.add("product", textTable({"product"}, {{"纸"}}));
        file.add("client_type", textTable({"client_type"}, {{"VIP客户"}}));
        const auto main = database::openMain();
        // The mapping puts the name into the post code; own format puts the post code back.
        const login::ImportOutcome outcome =
            login::importRecords(file, "company", {{"company_name", "company_name"}, {"company_postcode", "company_name"}}, *main);

        const bool own = typeField == QLatin1String("company_client_type");
        EXPECT_EQ(outcome.ownFormat, own) << typeField.toStdString();
        EXPECT_EQ(scalar("select company_postcode from company"), own ? "VIP1001" : "甲");
        EXPECT_EQ(scalar("select company_client_type from company"), own ? "VIP客户" : "");
        EXPECT_EQ(scalar("select company_dute from company"), own ? "KH0001" : "");
        // The money value keeps its fraction, and the number 86.0 reads back as "86".
        EXPECT_EQ(scalar("select company_zje from company"), own ? "25680.5" : "");
        EXPECT_EQ(scalar("select company_Zsl from company"), own ? "86" : "");
        EXPECT_EQ(count("select count(*) from product"), own ? 1 : 0);
    }
}

// The group already exists and the source has no client_type table. The table is reported as
// unread, and the group count stays at 1, with nothing copied and nothing removed.
TEST_F(ImportRecords, OwnFormatCopiesProductsAndGroupsAndReportsAMissingTable)
{
    exec("insert into client_type (client_type) values ('VIP客户')");
    source.add("company", ownCustomers("company_client_type"));
    mdb::TableRows products = textTable({"product", "Product_no", "dw", "kps"}, {{"激光打印机", "P001", "台", kNull}});
    products.columns.push_back({"price", ValueKind::Money});
    products.columns.push_back({"KCL", ValueKind::Number});
    products.rows[0] << 1280.0 << 25.0;
    source.add("product", products);

    // With an empty mapping the own-format import still fills the customer columns from the fields
    // of the same name, so 甲 arrives as one customer.
    const login::ImportOutcome outcome = import("company", {});
    EXPECT_EQ(outcome.products, 1);
    EXPECT_EQ(count("select count(*) from product where product = '激光打印机' and Product_no = 'P001' "
                    "and dw = '台' and price = 1280 and KCL = 25"), 1);
    EXPECT_EQ(outcome.unreadTables, QStringList{"client_type"});
    EXPECT_EQ(count("select count(*) from client_type"), 1);
    // The product and group lines appear because the import is own format, and the unread table
    // makes the headline say the import was partial.
    EXPECT_EQ(login::outcomeMessage(outcome),
              "数据已部分导入，请重新启动程序\n客户：导入 1 个\n联系人：导入 1 个\n"
              "产品：导入 1 个\n客户分组：导入 0 个\n源文件中的数据表 client_type 无法读取");
}

TEST_F(ImportRecords, TableThatCannotBeReadWritesNothing)
{
    // A missing source table is thrown as mdb::Error instead of being returned in the outcome, and
    // no customer is written.
    EXPECT_THROW(import("没有的表", kNameContactPhone), mdb::Error);
    EXPECT_EQ(count("select count(*) from company"), 0);
}

// outcomeMessage is tested on its own here. Zero counts from an empty source still read as
// success. An own-format outcome that wrote nothing and left a table unread gets the not-imported
// headline. Product and group lines appear only when ownFormat is set.
TEST(ImportOutcomeMessage, HeadlineSaysHowItWent)
{
    login::ImportOutcome allWritten;
    allWritten.customers = 3;
    allWritten.contacts = 3;
    login::ImportOutcome noneWritten;
    noneWritten.ownFormat = true;
    noneWritten.unreadTables << QStringLiteral("product");
    login::ImportOutcome emptySource;
    const struct {
        login::ImportOutcome outcome;
        const char* message;
    } cases[] = {
        {allWritten, "数据已成功导入，请重新启动程序\n客户：导入 3 个\n联系人：导入 3 个"},
        {noneWritten, "数据没有导入\n客户：导入 0 个\n联系人：导入 0 个\n产品：导入 0 个\n客户分组：导入 0 个\n"
                      "源文件中的数据表 product 无法读取"},
        {emptySource, "数据已成功导入，请重新启动程序\n客户：导入 0 个\n联系人：导入 0 个"},
    };
    for (const auto& c : cases) EXPECT_EQ(login::outcomeMessage(c.outcome), QString::fromUtf8(c.message));
}

} // namespace
