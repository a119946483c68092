/*
 * Hands out twelve fixed word lists by const reference, in three shapes: a code with a name, a
 * product noun with its sizes, and plain words. Each accessor has its own function-local static
 * vector, built on the first call and kept until the program ends, so callers may hold on to the
 * reference and nothing is copied per call. The accessors share no state and can be called in any
 * order. Counts and positions are part of what a caller sees: a word added in the middle of a list
 * moves those after it.
 */
#include "DemoNames.h"

// Each level takes two digits, so a row's parent is its code without the last two: 010302 (啤酒)
// lies under 0103 (酒水饮料), which lies under 01 (食品部). Parents stand before their children, so rows
// inserted in this order never name a parent that is still to come. Keep that order when adding a
// department.
const std::vector<CodeName>& DemoNames::Departments() {
    // The language initialises a local static once, even when two threads make the first call
    // together. The codes are text because numbers would lose the leading zero: 01 and 0101 would
    // become 1 and 101, and the two-digit levels would no longer line up.
    static const std::vector<CodeName> rows = {
        {QStringLiteral("01"), QStringLiteral("食品部")},
        {QStringLiteral("0101"), QStringLiteral("休闲食品")},
        {QStringLiteral("010101"), QStringLiteral("饼干糕点")},
        {QStringLiteral("010102"), QStringLiteral("糖果巧克力")},
        {QStringLiteral("010103"), QStringLiteral("膨化食品")},
        {QStringLiteral("0102"), QStringLiteral("粮油调味")},
        {QStringLiteral("0103"), QStringLiteral("酒水饮料")},
        {QStringLiteral("010301"), QStringLiteral("白酒")},
        {QStringLiteral("010302"), QStringLiteral("啤酒")},
        {QStringLiteral("010303"), QStringLiteral("饮料")},
        {QStringLiteral("0104"), QStringLiteral("冲调乳品")},
        {QStringLiteral("0105"), QStringLiteral("南北干货")},
        {QStringLiteral("02"), QStringLiteral("生鲜部")},
        {QStringLiteral("0201"), QStringLiteral("蔬菜水果")},
        {QStringLiteral("0202"), QStringLiteral("肉禽水产")},
        {QStringLiteral("0203"), QStringLiteral("熟食面包")},
        {QStringLiteral("0204"), QStringLiteral("冷冻冷藏")},
        {QStringLiteral("03"), QStringLiteral("日化部")},
        {QStringLiteral("0301"), QStringLiteral("洗涤用品")},
        {QStringLiteral("0302"), QStringLiteral("个人护理")},
        {QStringLiteral("0303"), QStringLiteral("化妆品")},
        {QStringLiteral("0304"), QStringLiteral("纸品家清")},
        {QStringLiteral("04"), QStringLiteral("百货部")},
        {QStringLiteral("0401"), QStringLiteral("厨房用品")},
        {QStringLiteral("0402"), QStringLiteral("家居用品")},
        {QStringLiteral("0403"), QStringLiteral("文体用品")},
        {QStringLiteral("0404"), QStringLiteral("玩具")},
        {QStringLiteral("05"), QStringLiteral("家电部")},
        {QStringLiteral("0501"), QStringLiteral("大家电")},
        {QStringLiteral("0502"), QStringLiteral("小家电")},
        {QStringLiteral("0503"), QStringLiteral("数码通讯")},
        {QStringLiteral("06"), QStringLiteral("服装部")},
        {QStringLiteral("0601"), QStringLiteral("男装")},
        {QStringLiteral("0602"), QStringLiteral("女装")},
        {QStringLiteral("0603"), QStringLiteral("童装")},
        {QStringLiteral("0604"), QStringLiteral("鞋帽箱包")},
    };
    // 36 rows, six of them at the top. Only 0101 and 0103 go down to six digits, so the length of
    // a code does not tell whether it is a leaf: 0101 has children, 0102 has none.
    return rows;
}

// Two digits per level again, but only two levels. The numbering is separate from that of
// Departments: 0101 is 饼干 here and 休闲食品 there, so a code must be kept together with the list it
// came from.
const std::vector<CodeName>& DemoNames::Categories() {
    static const std::vector<CodeName> rows = {
        {QStringLiteral("01"), QStringLiteral("食品类")},     {QStringLiteral("0101"), QStringLiteral("饼干")},
        {QStringLiteral("0102"), QStringLiteral("糖果")},     {QStringLiteral("0103"), QStringLiteral("巧克力")},
        {QStringLiteral("0104"), QStringLiteral("方便面")},   {QStringLiteral("0105"), QStringLiteral("食用油")},
        {QStringLiteral("0106"), QStringLiteral("大米")},     {QStringLiteral("0107"), QStringLiteral("调味品")},
        {QStringLiteral("0108"), QStringLiteral("白酒")},     {QStringLiteral("0109"), QStringLiteral("啤酒")},
        {QStringLiteral("0110"), QStringLiteral("碳酸饮料")}, {QStringLiteral("0111"), QStringLiteral("果汁")},
        {QStringLiteral("0112"), QStringLiteral("牛奶")},     {QStringLiteral("0113"), QStringLiteral("茶叶")},
        {QStringLiteral("0114"), QStringLiteral("咖啡")},     {QStringLiteral("02"), QStringLiteral("生鲜类")},
        {QStringLiteral("0201"), QStringLiteral("蔬菜")},     {QStringLiteral("0202"), QStringLiteral("水果")},
        {QStringLiteral("0203"), QStringLiteral("猪肉")},     {QStringLiteral("0204"), QStringLiteral("禽蛋")},
        {QStringLiteral("0205"), QStringLiteral("水产")},     {QStringLiteral("0206"), QStringLiteral("面包")},
        {QStringLiteral("03"), QStringLiteral("日化类")},     {QStringLiteral("0301"), QStringLiteral("洗衣液")},
        {QStringLiteral("0302"), QStringLiteral("洗发水")},   {QStringLiteral("0303"), QStringLiteral("沐浴露")},
        {QStringLiteral("0304"), QStringLiteral("牙膏")},     {QStringLiteral("0305"), QStringLiteral("卫生纸")},
        {QStringLiteral("0306"), QStringLiteral("护肤品")},   {QStringLiteral("04"), QStringLiteral("百货类")},
        {QStringLiteral("0401"), QStringLiteral("锅具")},     {QStringLiteral("0402"), QStringLiteral("餐具")},
        {QStringLiteral("0403"), QStringLiteral("收纳用品")}, {QStringLiteral("0404"), QStringLiteral("床上用品")},
        {QStringLiteral("0405"), QStringLiteral("文具")},     {QStringLiteral("0406"), QStringLiteral("玩具")},
        {QStringLiteral("05"), QStringLiteral("家电类")},     {QStringLiteral("0501"), QStringLiteral("电视机")},
        {QStringLiteral("0502"), QStringLiteral("冰箱")},     {QStringLiteral("0503"), QStringLiteral("洗衣机")},
        {QStringLiteral("0504"), QStringLiteral("电饭煲")},   {QStringLiteral("0505"), QStringLiteral("手机")},
        {QStringLiteral("06"), QStringLiteral("服装类")},     {QStringLiteral("0601"), QStringLiteral("衬衫")},
        {QStringLiteral("0602"), QStringLiteral("裤装")},     {QStringLiteral("0603"), QStringLiteral("针织衫")},
        {QStringLiteral("0604"), QStringLiteral("运动鞋")},
    };
    // 47 rows: six two-digit groups and 41 four-digit categories below them (14 under 01, six each
    // under 02, 03 and 04, five under 05, four under 06). Here, unlike in Departments, a
    // four-digit code is a leaf, so length is enough to leave out the groups.
    return rows;
}

// Sizes belong to their noun and have to be picked from the same entry; mixing entries could give
// 电饭煲 the size 39码. The 31 kinds have two sizes each, except 苏打饼干 with three, which makes 63 pairs
// of noun and size.
const std::vector<ProductKind>& DemoNames::Products() {
    // No entry has an empty Sizes, so an index taken modulo Sizes.size() never divides by zero; a
    // new kind needs at least one size as well. For 苏打饼干, 4 modulo 3 is 1, which picks 800g.
    static const std::vector<ProductKind> rows = {
        {QStringLiteral("苏打饼干"), {QStringLiteral("400g"), QStringLiteral("800g"), QStringLiteral("120g×6")}},
        {QStringLiteral("夹心饼干"), {QStringLiteral("300g"), QStringLiteral("600g")}},
        {QStringLiteral("水果硬糖"), {QStringLiteral("250g"), QStringLiteral("500g")}},
        {QStringLiteral("牛奶巧克力"), {QStringLiteral("80g"), QStringLiteral("240g")}},
        {QStringLiteral("红烧牛肉面"), {QStringLiteral("105g×5"), QStringLiteral("120g")}},
        {QStringLiteral("花生油"), {QStringLiteral("1.8L"), QStringLiteral("5L")}},
        {QStringLiteral("东北大米"), {QStringLiteral("5kg"), QStringLiteral("10kg")}},
        {QStringLiteral("生抽酱油"), {QStringLiteral("500ml"), QStringLiteral("1.28L")}},
        {QStringLiteral("老陈醋"), {QStringLiteral("420ml"), QStringLiteral("800ml")}},
        {QStringLiteral("浓香型白酒"), {QStringLiteral("500ml"), QStringLiteral("250ml×2")}},
        {QStringLiteral("纯生啤酒"), {QStringLiteral("500ml×12"), QStringLiteral("330ml×6")}},
        {QStringLiteral("可乐"), {QStringLiteral("330ml"), QStringLiteral("2L")}},
        {QStringLiteral("鲜橙汁"), {QStringLiteral("1L"), QStringLiteral("300ml×6")}},
        {QStringLiteral("纯牛奶"), {QStringLiteral("250ml×16"), QStringLiteral("1L")}},
        {QStringLiteral("原味酸奶"), {QStringLiteral("200g×8"), QStringLiteral("450g")}},
        {QStringLiteral("绿茶"), {QStringLiteral("500ml"), QStringLiteral("250g")}},
        {QStringLiteral("速溶咖啡"), {QStringLiteral("15g×30"), QStringLiteral("100g")}},
        {QStringLiteral("洗衣液"), {QStringLiteral("2kg"), QStringLiteral("3kg")}},
        {QStringLiteral("洗发水"), {QStringLiteral("400ml"), QStringLiteral("750ml")}},
        {QStringLiteral("沐浴露"), {QStringLiteral("500ml"), QStringLiteral("1L")}},
        {QStringLiteral("牙膏"), {QStringLiteral("120g"), QStringLiteral("180g×2")}},
        {QStringLiteral("卫生纸"), {QStringLiteral("10卷"), QStringLiteral("27卷")}},
        {QStringLiteral("抽纸"), {QStringLiteral("3包"), QStringLiteral("6包")}},
        {QStringLiteral("不粘锅"), {QStringLiteral("28cm"), QStringLiteral("32cm")}},
        {QStringLiteral("保鲜盒"), {QStringLiteral("3件套"), QStringLiteral("5件套")}},
        {QStringLiteral("四件套"), {QStringLiteral("1.5m"), QStringLiteral("1.8m")}},
        {QStringLiteral("中性笔"), {QStringLiteral("12支"), QStringLiteral("0.5mm")}},
        {QStringLiteral("电饭煲"), {QStringLiteral("3L"), QStringLiteral("4L")}},
        {QStringLiteral("电热水壶"), {QStringLiteral("1.5L"), QStringLiteral("1.7L")}},
        {QStringLiteral("运动鞋"), {QStringLiteral("39码"), QStringLiteral("42码")}},
        {QStringLiteral("纯棉T恤"), {QStringLiteral("M"), QStringLiteral("XL")}},
    };
    // The sizes are text to show, not quantities to reckon with: they mix weights, volumes,
    // lengths, piece counts, clothing sizes and packs such as 120g×6.
    return rows;
}

// Eight qualifiers that are not tied to a kind of product. Combined freely with the 63 pairs of
// noun and size from Products they allow 504 combinations before a brand is added.
const std::vector<QString>& DemoNames::Flavours() {
    static const std::vector<QString> words = {QStringLiteral("原味"), QStringLiteral("经典"),   QStringLiteral("精选"),
                                               QStringLiteral("特级"), QStringLiteral("家庭装"), QStringLiteral("清香"),
                                               QStringLiteral("臻品"), QStringLiteral("优选")};
    return words;
}

// Sixteen single characters, none twice. With the ten of BrandTails they give 160 different names;
// more brands than that need a repeated name or a further part.
const std::vector<QString>& DemoNames::BrandHeads() {
    static const std::vector<QString> words = {
        QStringLiteral("金"), QStringLiteral("华"), QStringLiteral("盛"), QStringLiteral("福"),
        QStringLiteral("康"), QStringLiteral("嘉"), QStringLiteral("美"), QStringLiteral("鑫"),
        QStringLiteral("恒"), QStringLiteral("泰"), QStringLiteral("宏"), QStringLiteral("瑞"),
        QStringLiteral("永"), QStringLiteral("德"), QStringLiteral("佳"), QStringLiteral("润")};
    return words;
}

// No character occurs in both brand lists, so a name never doubles one. Splitting a number i into
// i % 16 for the head and i / 16 % 10 for the tail runs through the 160 pairs before repeating: 17
// gives position 1 in both lists.
const std::vector<QString>& DemoNames::BrandTails() {
    static const std::vector<QString> words = {
        QStringLiteral("源"), QStringLiteral("达"), QStringLiteral("丰"), QStringLiteral("利"), QStringLiteral("祥"),
        QStringLiteral("旺"), QStringLiteral("隆"), QStringLiteral("兴"), QStringLiteral("宝"), QStringLiteral("乐")};
    return words;
}

// Sixteen names of two characters, without the suffix 市. BrandHeads has sixteen entries too, so
// using one running index for both would tie each city to a single head; the indexes have to
// differ for a mix.
const std::vector<QString>& DemoNames::Cities() {
    static const std::vector<QString> words = {
        QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"), QStringLiteral("深圳"),
        QStringLiteral("杭州"), QStringLiteral("南京"), QStringLiteral("成都"), QStringLiteral("武汉"),
        QStringLiteral("天津"), QStringLiteral("重庆"), QStringLiteral("苏州"), QStringLiteral("厦门"),
        QStringLiteral("青岛"), QStringLiteral("西安"), QStringLiteral("长沙"), QStringLiteral("郑州")};
    return words;
}

// Seven words, a count that shares no factor with the sixteen cities. One running index over both
// lists therefore repeats a pair only after 112 steps; with an eighth word it would do so after
// 16.
const std::vector<QString>& DemoNames::Trades() {
    static const std::vector<QString> words = {QStringLiteral("食品"), QStringLiteral("商贸"), QStringLiteral("日用品"),
                                               QStringLiteral("贸易"), QStringLiteral("电器"), QStringLiteral("服饰"),
                                               QStringLiteral("实业")};
    return words;
}

// The codes form a flat list, not a hierarchy as in Departments: 10 does not lie under 01. The
// leading zero makes text order the same as number order, which holds up to 99.
const std::vector<CodeName>& DemoNames::Remarks() {
    static const std::vector<CodeName> rows = {
        {QStringLiteral("01"), QStringLiteral("标准条款")},
        {QStringLiteral("02"), QStringLiteral("含退换货条款")},
        {QStringLiteral("03"), QStringLiteral("含促销支持条款")},
        {QStringLiteral("04"), QStringLiteral("年度返利")},
        {QStringLiteral("05"), QStringLiteral("季度结算")},
        {QStringLiteral("06"), QStringLiteral("月结三十天")},
        {QStringLiteral("07"), QStringLiteral("新品引进")},
        {QStringLiteral("08"), QStringLiteral("独家代理")},
        {QStringLiteral("09"), QStringLiteral("买断经营")},
        {QStringLiteral("10"), QStringLiteral("保底销售")},
        {QStringLiteral("11"), QStringLiteral("场地租赁")},
        {QStringLiteral("12"), QStringLiteral("其他约定")},
    };
    // A row's position is its code less one, so 05 is at index 4. A row put in out of sequence
    // would end that.
    return rows;
}

// Ten names, as many as DemoOptions::Templates asks for by default. That option goes up to 9999,
// so a name cannot serve as a key, and an index has to wrap: 12 modulo 10 is 2, which picks 联营合同.
const std::vector<QString>& DemoNames::TemplateNames() {
    static const std::vector<QString> words = {QStringLiteral("商品购销合同"), QStringLiteral("商品代销合同"),
                                               QStringLiteral("联营合同"),     QStringLiteral("场地租赁合同"),
                                               QStringLiteral("促销服务协议"), QStringLiteral("年度返利协议"),
                                               QStringLiteral("质量保证协议"), QStringLiteral("新品引进协议"),
                                               QStringLiteral("物流配送协议"), QStringLiteral("廉洁合作协议")};
    return words;
}

// The order carries meaning: the first clause opens the agreement between the parties, and the
// last two settle disputes and the date of effect. A whole contract text takes them from front to
// back.
const std::vector<QString>& DemoNames::Clauses() {
    // Each string is one finished sentence ending in 。, with no number or line break, so whoever
    // joins them has to add those. 甲方 is the buying side and 乙方 the supplier in all of them; a new
    // clause has to keep these roles.
    static const std::vector<QString> words = {
        QStringLiteral("甲乙双方本着平等互利的原则，经友好协商，就乙方向甲方供应商品事宜达成如下协议。"),
        QStringLiteral("乙方保证所供商品符合国家有关质量标准，并提供合法有效的检验报告。"),
        QStringLiteral("商品的品名、规格、价格以双方确认的订货单为准，订货单为本合同的组成部分。"),
        QStringLiteral("乙方应按订货单约定的时间将商品送达甲方指定门店或配送中心，运费由乙方承担。"),
        QStringLiteral("甲方按约定的结算方式与乙方结算货款，乙方应提供合法有效的增值税专用发票。"),
        QStringLiteral("因商品质量问题给甲方或消费者造成损失的，由乙方承担全部责任。"),
        QStringLiteral("本合同未尽事宜，由双方协商解决；协商不成的，提交甲方所在地人民法院诉讼解决。"),
        QStringLiteral("本合同一式两份，甲乙双方各执一份，自双方签字盖章之日起生效。"),
    };
    return words;
}

// Six phrases without codes, unlike Remarks, so the text itself is all there is to store. None is
// empty: a row without a remark has to come from the caller's own choice.
const std::vector<QString>& DemoNames::ScopeRemarks() {
    static const std::vector<QString> words = {QStringLiteral("首批引进"),   QStringLiteral("季节性经营"),
                                               QStringLiteral("限定门店"),   QStringLiteral("独家经营"),
                                               QStringLiteral("试销三个月"), QStringLiteral("促销期间有效")};
    return words;
}
