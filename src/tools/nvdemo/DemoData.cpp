/*
 * Computes the demo rows from two sizes and writes them through bulk inserters, one per table,
 * each finished before the next is opened. Nothing is read back from the database: the code of a
 * contract, supplier or goods item is recomputed from its index by the same helper wherever it is
 * needed, and this keeps the tables pointing at each other. The constructor turns the sizes into
 * row counts, and Fill runs the groups of tables with them. Variety in names and links comes from
 * remainders and Mix, so a change to a helper or constant shows in several tables at once.
 */
#include "DemoData.h"

#include "DemoNames.h"
#include "PasswordHash.h"
#include "db/TDatabase.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>

namespace {

// Brand codes run from 10001 to 10160. ScopeCode wraps at this count, so no scope item names a
// brand that FillLookups did not write.
constexpr int BrandCount = 160;
// Contract "HT00000008" names a supplier that has no row in tHtSupplier.
constexpr int ContractWithoutSupplier = 7;
// SupplierCode puts only digits after its "S", so no generated supplier can take this code.
const QString MissingSupplier = QStringLiteral("SX99999999");
const QString FunctionCode = QStringLiteral("Ht01");

// The driver decides how rows are inserted; the caller owns the inserter and gives Add one value
// per column, in the order of columns.
std::unique_ptr<DbBulkInsert> BulkInsert(TDatabase& database, const QString& table, const QStringList& columns) {
    return database.Driver().CreateBulkInsert(database, table, columns);
}

// A fixed scramble of an index, for variety that stays the same on every run.
std::uint32_t Mix(std::uint64_t x) {
    // Unsigned arithmetic wraps round, so the overflow in these multiplications is defined and the
    // result is the same everywhere. The last step drops the low 8 bits and keeps the next 32.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return std::uint32_t((x ^ (x >> 31)) >> 8);
}

// The index wraps round the list, so index 10 in a list of four gives item 2. The list must not be
// empty, as the remainder would then be taken by zero.
template <typename T>
const T& Pick(const std::vector<T>& items, std::uint64_t index) {
    return items[std::size_t(index % items.size())];
}

// Pads with zeros on the left but never cuts: 8 in width 6 gives "000008", while a longer number
// keeps all its digits and makes the code longer.
QString Digits(std::int64_t value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Needs twelve digits. They are weighted 1, 3, 1, 3 and so on from the left, and the check digit
// brings the sum up to a multiple of ten. For "690012345001" the sum is 63, so 7 is added; for
// "690012345000" it is 60, and the outer remainder turns 10 into 0.
QString Ean13(const QString& twelve) {
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].digitValue()) * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

// The head changes with each brand and the tail after every sixteen, so brand 35 takes the head at
// index 35, wrapped to the list, and the tail at index 2.
QString BrandName(int brand) {
    return Pick(DemoNames::BrandHeads(), std::uint64_t(brand))
           + Pick(DemoNames::BrandTails(), std::uint64_t(brand) / 16);
}

QString SupplierCode(int supplier) { return QStringLiteral("S") + Digits(supplier + 1, 6); }

QString ContractCode(int contract) { return QStringLiteral("HT") + Digits(contract + 1, 8); }

// Statuses 0 to 2 take scope items, 3 rescinded, 4 terminated, 5 cancelled.
QString ContractStatus(int contract) {
    static const char* const statuses[] = {"1", "1", "0", "1", "2", "1", "3", "1", "4", "0", "5", "2"};
    return QString::fromLatin1(statuses[contract % 12]);
}

QString SettlementCode(int contract) {
    static const char* const codes[] = {"00", "01", "02", "03", "04", "05", "06", "20", "21", "22"};
    return QString::fromLatin1(codes[contract % 10]);
}

// Adding contract / 10 shifts the mode after every ten contracts. Contracts 0, 10 and 20 share
// settlement code "00" but get modes 0, 2 and 1, so the first thirty contracts pair each
// settlement code with all three modes.
QString BusinessMode(int contract) { return QString::number((contract / 10 + contract) % 3); }

// Only types 0 and 1 have a list of names here. The empty list for other types must not reach
// Pick, and ScopeCode calls this for those two types alone.
const std::vector<CodeName>& ScopeTable(int type) {
    static const std::vector<CodeName> none;
    switch (type) {
    case 0:
        return DemoNames::Departments();
    case 1:
        return DemoNames::Categories();
    default:
        return none;
    }
}

// Holds for 0 to 99, since the tens digit indexes a string of ten characters. 8 gives 八, 12 gives
// 十二 without a leading 一, 20 gives 二十 and 23 gives 二十三.
QString ChineseNumber(int n) {
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    if (n < 10)
        return digits[n];
    return (n >= 20 ? QString(digits[n / 10]) : QString()) + QStringLiteral("十")
           + (n % 10 ? QString(digits[n % 10]) : QString());
}

}  // namespace

// The counts build on each other, and members are initialised in the order the class declares
// them, so that order must stay as it is. For 100000 scope items, 20 have a missing contract and
// 20 are of type "7", which leaves 99960 regular ones, 1000 contracts, 200 suppliers and 10000
// goods items. Below 10 scope items both special kinds are left out, while the minimums still give
// 60 contracts, 40 suppliers and 600 goods items.
DemoData::DemoData(int scopeItems, int templates)
    : scopeItems_(scopeItems),
      templates_(templates),
      missingContractItems_(scopeItems >= 10 ? std::max(1, scopeItems / 5000) : 0),
      otherTypeItems_(scopeItems >= 10 ? std::max(1, scopeItems / 5000) : 0),
      regularItems_(scopeItems - missingContractItems_ - otherTypeItems_),
      // At most about a hundred items per contract, so every contract's codes stay distinct.
      contracts_(std::max(60, (regularItems_ + 99) / 100)),
      suppliers_(std::max(40, contracts_ / 5)),
      goods_(std::clamp(scopeItems / 10, 600, 200'000)) {}

// A table added to one of the Fill steps has to be added here as well; nothing derives this list
// from them.
const std::vector<QString>& DemoData::Tables() {
    static const std::vector<QString> tables = {
        QStringLiteral("tBmDept"),        QStringLiteral("tBmClass"),     QStringLiteral("tBmBrand"),
        QStringLiteral("tXtPlu"),         QStringLiteral("tHtSupplier"),  QStringLiteral("tHtContract"),
        QStringLiteral("tHtManaItem"),    QStringLiteral("tBmRemark"),    QStringLiteral("tHtText"),
        QStringLiteral("tXtUserGrp"),     QStringLiteral("tXtUserSub"),   QStringLiteral("tXtRightFunc"),
        QStringLiteral("tXtRightFuncEx"), QStringLiteral("tXtRightDept"), QStringLiteral("tXtOperator"),
    };
    return tables;
}

// DemoLoader compares the operators of a marked database with these codes and refuses when it
// finds another one. Removing or renaming a code here therefore makes it refuse demo databases
// filled earlier. FillRights repeats the user codes as literals, so both must change together.
const std::vector<DemoOperator>& DemoData::Operators() {
    static const std::vector<DemoOperator> operators = {
        {QStringLiteral("0001"), QStringLiteral("管理员"), QStringLiteral("0001"), QStringLiteral("Nivoral-0001")},
        {QStringLiteral("0002"), QStringLiteral("访客"), QStringLiteral("0002"), QStringLiteral("Nivoral-0002")},
        {QStringLiteral("0003"), QStringLiteral("王芳"), QStringLiteral("0003"), QStringLiteral("Nivoral-0003")},
    };
    return operators;
}

void DemoData::Fill(TDatabase& database) const {
    FillLookups(database);
    FillGoods(database);
    FillContracts(database);
    FillScope(database);
    FillRights(database);
    FillTemplates(database);
}

void DemoData::FillLookups(TDatabase& database) const {
    const auto departments =
        BulkInsert(database, QStringLiteral("tBmDept"), {QStringLiteral("DepCode"), QStringLiteral("DepName")});
    for (const CodeName& row : DemoNames::Departments())
        departments->Add({row.Code, row.Name});
    departments->Finish();

    const auto categories =
        BulkInsert(database, QStringLiteral("tBmClass"), {QStringLiteral("ClsCode"), QStringLiteral("ClsName")});
    for (const CodeName& row : DemoNames::Categories())
        categories->Add({row.Code, row.Name});
    categories->Finish();

    const auto brands =
        BulkInsert(database, QStringLiteral("tBmBrand"), {QStringLiteral("BrandCode"), QStringLiteral("BrandName")});
    // The code comes from ScopeCode, the same function that FillScope uses, so the brands and the
    // scope items that name them cannot drift apart.
    for (int brand = 0; brand < BrandCount; ++brand)
        brands->Add({ScopeCode(2, brand), BrandName(brand)});
    brands->Finish();

    const auto remarks =
        BulkInsert(database, QStringLiteral("tBmRemark"), {QStringLiteral("ZyCode"), QStringLiteral("ZyName")});
    for (const CodeName& row : DemoNames::Remarks())
        remarks->Add({row.Code, row.Name});
    remarks->Finish();
}

// The constructor allows at most 200000 goods items, so the number stays below 12545000 and fits
// in ten places. With "69" in front that makes the twelve digits Ean13 needs; item 1 becomes
// "6900123450017".
QString DemoData::GoodsCode(int goods) const { return Ean13(QStringLiteral("69") + Digits(12'345'000 + goods, 10)); }

// Each case wraps the index, so a large one still gives a code that exists: type 2 with index 165
// gives 10006. The index must not be negative. Any type other than 0 to 2 is read as goods.
QString DemoData::ScopeCode(int type, int index) const {
    switch (type) {
    case 0:
    case 1:
        return Pick(ScopeTable(type), std::uint64_t(index)).Code;
    case 2:
        return QString::number(10001 + index % BrandCount);
    default:
        return GoodsCode(index % goods_);
    }
}

void DemoData::FillGoods(TDatabase& database) const {
    const auto goods =
        BulkInsert(database, QStringLiteral("tXtPlu"), {QStringLiteral("PluCode"), QStringLiteral("PluName")});
    const auto& products = DemoNames::Products();
    for (int item = 0; item < goods_; ++item) {
        // One scrambled number serves three choices. Dividing by 64 and by 1024 uses higher parts
        // of it for flavour and size, so that these do not simply follow the product: 5000 gives
        // flavour index 78 and size index 4 before wrapping.
        const std::uint32_t mix = Mix(std::uint64_t(item));
        const ProductKind& kind = Pick(products, mix);
        goods->Add({GoodsCode(item), BrandName(item % BrandCount) + Pick(DemoNames::Flavours(), mix / 64) + kind.Noun
                                         + Pick(kind.Sizes, mix / 1024)});
    }
    goods->Finish();
}

void DemoData::FillContracts(TDatabase& database) const {
    const auto suppliers =
        BulkInsert(database, QStringLiteral("tHtSupplier"), {QStringLiteral("SupCode"), QStringLiteral("SupName")});
    for (int supplier = 0; supplier < suppliers_; ++supplier)
        suppliers->Add({SupplierCode(supplier),
                        Pick(DemoNames::Cities(), std::uint64_t(supplier) * 7) + BrandName(supplier % BrandCount)
                            + Pick(DemoNames::Trades(), std::uint64_t(supplier)) + QStringLiteral("有限公司")});
    suppliers->Finish();

    static const QString kinds[] = {QStringLiteral("经销合同"), QStringLiteral("代销合同"), QStringLiteral("联销合同")};
    // Contracts belong to the departments below the top level.
    std::vector<QString> departments;
    // Codes of two characters are the top level. At least one longer code must exist, because Pick
    // cannot take an empty list.
    for (const CodeName& row : DemoNames::Departments())
        if (row.Code.size() > 2)
            departments.push_back(row.Code);

    const auto contracts = BulkInsert(database, QStringLiteral("tHtContract"),
                                      {QStringLiteral("HtCode"), QStringLiteral("HtName"), QStringLiteral("DepCode"),
                                       QStringLiteral("HtStatus"), QStringLiteral("SupCode"), QStringLiteral("JyMode"),
                                       QStringLiteral("JsCode")});
    for (int contract = 0; contract < contracts_; ++contract) {
        // There are fewer suppliers than contracts, so suppliers are reused: with 40 of them,
        // contract 47 shares supplier 7 with contract 7.
        const int supplier = contract % suppliers_;
        const QString mode = BusinessMode(contract);
        // The name takes its brand and trade from the supplier's index and its kind from the mode,
        // so it agrees with the other columns. Contract 7 has mode 1 and ends in 2022年代销合同; it
        // keeps the name built from supplier 7 although its supplier code is replaced below. A
        // fourth mode would need a fourth entry in kinds.
        const QString name = BrandName(supplier % BrandCount) + Pick(DemoNames::Trades(), std::uint64_t(supplier))
                             + QString::number(2020 + contract % 5) + QStringLiteral("年") + kinds[mode.toInt()];
        contracts->Add({ContractCode(contract), name, Pick(departments, Mix(std::uint64_t(contract))),
                        ContractStatus(contract),
                        contract == ContractWithoutSupplier ? MissingSupplier : SupplierCode(supplier), mode,
                        SettlementCode(contract)});
    }
    contracts->Finish();
}

// Writes three runs of rows that together make scopeItems_: regular items, items of type "7", and
// items without a contract. The last run uses codes starting with "HX", which ContractCode cannot
// produce.
void DemoData::FillScope(TDatabase& database) const {
    const auto items = BulkInsert(
        database, QStringLiteral("tHtManaItem"),
        {QStringLiteral("ManaType"), QStringLiteral("HtCode"), QStringLiteral("ManaCode"), QStringLiteral("Remark")});
    // Draws one of sixteen numbers, and those past the end of the remark list give the fallback. A
    // list of four would thus give about one item in four a remark.
    const auto remark = [](std::uint64_t item) {
        const std::uint32_t pick = Mix(item * 31 + 5) % 16;
        return pick < DemoNames::ScopeRemarks().size() ? DemoNames::ScopeRemarks()[pick] : QStringLiteral("");
    };
    // The items are spread evenly over the contracts; the j-th item of contract c has type
    // (j + c) mod 4 and is the (j / 4)-th code of that type for the contract, so no key
    // repeats. Written contract by contract, the keys arrive nearly in index order.
    int item = 0;
    for (int contract = 0; contract < contracts_; ++contract) {
        // The remainder goes to the first contracts, one item each: 99960 items over 1000
        // contracts give 100 to the first 960 and 99 to the other 40.
        const int count = regularItems_ / contracts_ + (contract < regularItems_ % contracts_ ? 1 : 0);
        for (int within = 0; within < count; ++within, ++item) {
            // For contract 2, items 1 and 5 are both of type 3 and take goods 14 and 15. A
            // contract with 100 items uses 25 codes in a row of each type, so the department and
            // category lists need at least 25 distinct codes, or a key would repeat through
            // wrapping.
            const int type = (within + contract) % 4;
            items->Add({QString::number(type), ContractCode(contract), ScopeCode(type, contract * 7 + within / 4),
                        remark(std::uint64_t(item))});
        }
    }
    // Type "7" reads its names from the goods items, as type "3" does.
    for (item = 0; item < otherTypeItems_; ++item) {
        // There is about one such item for every fifty contracts, so they land on the first
        // contracts, one each. Were there more, item / contracts_ would move each further round to
        // the next goods item and keep the keys apart.
        const int contract = item % contracts_;
        items->Add({QStringLiteral("7"), ContractCode(contract), GoodsCode((item / contracts_ + contract) % goods_),
                    remark(std::uint64_t(regularItems_ + item))});
    }
    // Items of contracts that do not exist: the list leaves them out.
    for (item = 0; item < missingContractItems_; ++item)
        items->Add({QString::number(item % 4), QStringLiteral("HX") + Digits(item + 1, 8), ScopeCode(item % 4, item),
                    QStringLiteral("")});
    items->Finish();
}

void DemoData::FillRights(TDatabase& database) const {
    const auto groups =
        BulkInsert(database, QStringLiteral("tXtUserGrp"),
                   {QStringLiteral("UGrpCode"), QStringLiteral("UGrpName"), QStringLiteral("IsForbid")});
    groups->Add({QStringLiteral("G01"), QStringLiteral("系统管理组"), QStringLiteral("0")});
    groups->Add({QStringLiteral("G02"), QStringLiteral("采购业务组"), QStringLiteral("0")});
    groups->Add({QStringLiteral("G03"), QStringLiteral("查询统计组"), QStringLiteral("0")});
    groups->Add({QStringLiteral("G09"), QStringLiteral("停用人员组"), QStringLiteral("1")});
    groups->Finish();

    const auto members =
        BulkInsert(database, QStringLiteral("tXtUserSub"), {QStringLiteral("UserCode"), QStringLiteral("UGrpCode")});
    members->Add({QStringLiteral("0001"), QStringLiteral("G01")});
    members->Add({QStringLiteral("0002"), QStringLiteral("G09")});
    members->Add({QStringLiteral("0003"), QStringLiteral("G02")});
    members->Add({QStringLiteral("0003"), QStringLiteral("G03")});
    members->Finish();

    // Access, insert, update, delete, query, print, convert, check, extend.
    const auto functions = BulkInsert(
        database, QStringLiteral("tXtRightFunc"),
        {QStringLiteral("UGrpCode"), QStringLiteral("FunCode"), QStringLiteral("IsAccess"), QStringLiteral("IsInsert"),
         QStringLiteral("IsUpdate"), QStringLiteral("IsDelete"), QStringLiteral("IsQuery"), QStringLiteral("IsPrint"),
         QStringLiteral("IsConvert"), QStringLiteral("IsCheck"), QStringLiteral("IsExtend")});
    // flags must hold nine characters, one for each column after the two codes, in the order given
    // above.
    const auto grant = [&](const QString& group, const QString& function, const QString& flags) {
        QStringList row{group, function};
        for (const QChar flag : flags)
            row.append(QString(flag));
        functions->Add(row);
    };
    grant(QStringLiteral("G01"), FunctionCode, QStringLiteral("111111111"));
    grant(QStringLiteral("G01"), QStringLiteral("Ht02"), QStringLiteral("111111111"));
    // Operator "0003" is in both G02 and G03, whose flags for this function differ: insert, update
    // and extend come only from G02, convert only from G03, and neither group gives delete or
    // check.
    grant(QStringLiteral("G02"), FunctionCode, QStringLiteral("111011001"));
    grant(QStringLiteral("G02"), QStringLiteral("Ht02"), QStringLiteral("111111000"));
    grant(QStringLiteral("G03"), FunctionCode, QStringLiteral("100011100"));
    grant(QStringLiteral("G09"), FunctionCode, QStringLiteral("111111111"));
    functions->Finish();

    const auto extended =
        BulkInsert(database, QStringLiteral("tXtRightFuncEx"),
                   {QStringLiteral("UGrpCode"), QStringLiteral("FunCode"), QStringLiteral("FunExCode")});
    for (const QString& code :
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")})
        extended->Add({QStringLiteral("G01"), FunctionCode, code});
    extended->Add({QStringLiteral("G02"), FunctionCode, QStringLiteral("2")});
    extended->Add({QStringLiteral("G02"), FunctionCode, QStringLiteral("7")});
    for (const QString& code :
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")})
        extended->Add({QStringLiteral("G09"), FunctionCode, code});
    extended->Finish();

    const auto departments =
        BulkInsert(database, QStringLiteral("tXtRightDept"), {QStringLiteral("UserCode"), QStringLiteral("DepCode")});
    // Only top-level codes are granted, while FillContracts gives contracts only longer ones. An
    // exact comparison of grant and contract department would find no match; the two meet through
    // the code hierarchy.
    for (const CodeName& row : DemoNames::Departments())
        if (row.Code.size() == 2)
            departments->Add({QStringLiteral("0001"), row.Code});
    departments->Add({QStringLiteral("0003"), QStringLiteral(" 01 ")});
    departments->Finish();

    const auto operators = BulkInsert(database, QStringLiteral("tXtOperator"),
                                      {QStringLiteral("OperCode"), QStringLiteral("OperName"),
                                       QStringLiteral("RightsUserCode"), QStringLiteral("PassHash")});
    for (const DemoOperator& person : Operators())
        operators->Add({person.Code, person.Name, person.RightsUserCode, PasswordHash::Make(person.Password)});
    operators->Finish();
}

// Nothing is filled in here: the names in braces are stored as they stand. The empty entries
// become blank lines, and no line break follows the last line.
QString DemoData::FilledTemplateText() {
    return QStringList{
        QStringLiteral("供应商购销合同"),
        QString(),
        QStringLiteral("合同编号：{合同号}　　合同名称：{合同名称}"),
        QStringLiteral("甲方（采购方）：Nivoral商业有限公司 {部门名称}（部门编码：{部门编码}）"),
        QStringLiteral("乙方（供应方）：{供应商名称}（供应商编码：{供应商编码}）"),
        QString(),
        QStringLiteral("第一条 经营方式：双方约定以{经营方式}方式合作。"),
        QStringLiteral("第二条 结算方式：货款按“{结算方式}”办理结算。"),
        QStringLiteral("第三条 经营范围：乙方在甲方以下范围内供货："),
        QStringLiteral("{经营范围}"),
        QStringLiteral("第四条 质量要求：乙方保证所供商品符合国家标准，并提供合法有效的质检报告。"),
        QStringLiteral("第五条 价格约定：单价以双方签字确认的报价单为准，报价单中的{{价格}}栏不得涂改。"),
        QStringLiteral("第六条 违约责任：任何一方违反本合同约定，应承担相应的违约责任。"),
        QStringLiteral("第七条 本合同一式两份，甲乙双方各执一份，自双方签字盖章之日起生效。"),
        QString(),
        QStringLiteral("甲方（盖章）：            乙方（盖章）："),
        QStringLiteral("经办人：{操作员}"),
        QStringLiteral("打印日期：{打印日期}"),
    }
        .join(QStringLiteral("\r\n"));
}

void DemoData::FillTemplates(TDatabase& database) const {
    const auto& clauses = DemoNames::Clauses();
    const auto texts = BulkInsert(
        database, QStringLiteral("tHtText"),
        {QStringLiteral("TxtCode"), QStringLiteral("TxtName"), QStringLiteral("TxtContent"), QStringLiteral("ZyName")});
    for (int index = 0; index < templates_; ++index) {
        // Counts how often the list of names has been used up, so reused names get an edition
        // number. With ten names, index 23 would take the fourth name followed by 第3版, while the
        // first round has no suffix.
        const int edition = index / int(DemoNames::TemplateNames().size());
        const QString name = Pick(DemoNames::TemplateNames(), std::uint64_t(index))
                             + (edition ? QStringLiteral("第%1版").arg(edition + 1) : QString());
        QStringList lines{name,
                          QString(),
                          QStringLiteral("合同编号：__________"),
                          QStringLiteral("甲方（采购方）：__________"),
                          QStringLiteral("乙方（供应方）：__________"),
                          QString()};
        // Gives 4 to 8 clauses. Each template starts one clause further on in the list, so index 2
        // has six clauses, from list index 2 to 7.
        const int clauseCount = 4 + index % 5;
        for (int clause = 0; clause < clauseCount; ++clause)
            lines.append(QStringLiteral("第%1条 ").arg(ChineseNumber(clause + 1))
                         + Pick(clauses, std::uint64_t(index + clause)));
        lines.append(QString());
        lines.append(QStringLiteral("甲方（盖章）：            乙方（盖章）："));
        lines.append(QStringLiteral("签订日期：    年  月  日"));
        // Every thirteenth template carries a remark of its own instead of one from the list.
        const QString remark = index % 13 == 12 ? QStringLiteral("按总部统一格式执行")
                                                : Pick(DemoNames::Remarks(), std::uint64_t(index)).Name;
        // Codes start at "0001", so the first template with its own remark, index 12, is "0013".
        // The extra template's code begins with letters and cannot clash with these; it is written
        // only when at least one numbered template is.
        texts->Add({Digits(index + 1, 4), name, lines.join(QStringLiteral("\r\n")), remark});
    }
    // One more, after the numbered ones, whose placeholders a contract fills in.
    if (templates_ > 0)
        texts->Add({QStringLiteral("HT01"), QStringLiteral("供应商购销合同范本"), FilledTemplateText(),
                    QStringLiteral("按总部统一格式执行")});
    texts->Finish();
}
