/*
 * Holds the suite's applications in a fixed array and looks up a caption by code. The rows and the
 * flag that tells whether they are set are function-local statics, which FillSysTable and
 * ReleaseSysTable change together. SysTable and GetSysName read the array without looking at the
 * flag, so outside that span they meet empty rows.
 */
#include "services/SysTable.h"

namespace {

std::array<TSys_Code_Name, SysTableSize>& rows() {
    static std::array<TSys_Code_Name, SysTableSize> table;
    return table;
}

bool& filled() {
    static bool done = false;
    return done;
}

}  // namespace

void FillSysTable() {
    if (filled())
        return;
    // The texts stand in the order of the struct's fields: SysCode, SysName, ExeName,
    // MainFormClass. The array has SysTableSize places, so a longer list does not compile and a
    // shorter one leaves empty rows at the end; change the constant together with the list.
    rows() = {{
        {QStringLiteral("Xt"), QStringLiteral("系统管理"), QStringLiteral("nvSystem.exe"),
         QStringLiteral("TfrmXtMain")},
        {QStringLiteral("Bm"), QStringLiteral("基础资料"), QStringLiteral("nvBase.exe"), QStringLiteral("TfrmBmMain")},
        {QStringLiteral("Ht"), QStringLiteral("合同管理"), QStringLiteral("nvContract.exe"),
         QStringLiteral("TfrmHtMain")},
        {QStringLiteral("Cg"), QStringLiteral("采购管理"), QStringLiteral("nvPurchase.exe"),
         QStringLiteral("TfrmCgMain")},
        {QStringLiteral("Ys"), QStringLiteral("验收管理"), QStringLiteral("nvReceive.exe"),
         QStringLiteral("TfrmYsMain")},
        {QStringLiteral("Kc"), QStringLiteral("库存管理"), QStringLiteral("nvStock.exe"), QStringLiteral("TfrmKcMain")},
        {QStringLiteral("Pd"), QStringLiteral("盘点管理"), QStringLiteral("nvStocktake.exe"),
         QStringLiteral("TfrmPdMain")},
        {QStringLiteral("Db"), QStringLiteral("调拨管理"), QStringLiteral("nvTransfer.exe"),
         QStringLiteral("TfrmDbMain")},
        {QStringLiteral("Th"), QStringLiteral("退货管理"), QStringLiteral("nvReturn.exe"),
         QStringLiteral("TfrmThMain")},
        {QStringLiteral("Xs"), QStringLiteral("销售管理"), QStringLiteral("nvSales.exe"), QStringLiteral("TfrmXsMain")},
        {QStringLiteral("Sy"), QStringLiteral("收银前台"), QStringLiteral("nvPos.exe"), QStringLiteral("TfrmSyMain")},
        {QStringLiteral("Pf"), QStringLiteral("批发管理"), QStringLiteral("nvWholesale.exe"),
         QStringLiteral("TfrmPfMain")},
        {QStringLiteral("Jg"), QStringLiteral("价格管理"), QStringLiteral("nvPrice.exe"), QStringLiteral("TfrmJgMain")},
        {QStringLiteral("Cx"), QStringLiteral("促销管理"), QStringLiteral("nvPromotion.exe"),
         QStringLiteral("TfrmCxMain")},
        {QStringLiteral("Hy"), QStringLiteral("会员管理"), QStringLiteral("nvMember.exe"),
         QStringLiteral("TfrmHyMain")},
        {QStringLiteral("Js"), QStringLiteral("结算管理"), QStringLiteral("nvSettle.exe"),
         QStringLiteral("TfrmJsMain")},
        {QStringLiteral("Cw"), QStringLiteral("财务接口"), QStringLiteral("nvFinance.exe"),
         QStringLiteral("TfrmCwMain")},
        {QStringLiteral("Lc"), QStringLiteral("联营管理"), QStringLiteral("nvConsign.exe"),
         QStringLiteral("TfrmLcMain")},
        {QStringLiteral("Ps"), QStringLiteral("配送管理"), QStringLiteral("nvDelivery.exe"),
         QStringLiteral("TfrmPsMain")},
        {QStringLiteral("Md"), QStringLiteral("门店管理"), QStringLiteral("nvStore.exe"), QStringLiteral("TfrmMdMain")},
        {QStringLiteral("Bb"), QStringLiteral("统计报表"), QStringLiteral("nvReport.exe"),
         QStringLiteral("TfrmBbMain")},
        {QStringLiteral("Cl"), QStringLiteral("查询分析"), QStringLiteral("nvAnalysis.exe"),
         QStringLiteral("TfrmClMain")},
        {QStringLiteral("Tx"), QStringLiteral("数据通讯"), QStringLiteral("nvComm.exe"), QStringLiteral("TfrmTxMain")},
    }};
    // Set after the assignment, so a throw while the rows are built leaves the table marked as not
    // set and a later call fills it again.
    filled() = true;
}

void ReleaseSysTable() {
    if (!filled())
        return;
    // This drops the strings but not the array itself, so a reference taken from SysTable stays
    // valid and then shows empty rows.
    rows() = {};
    filled() = false;
}

const std::array<TSys_Code_Name, SysTableSize>& SysTable() { return rows(); }

QString GetSysName(const QString& Code) {
    // Both sides are compared in upper case: "kc" becomes "KC" and finds the row "Kc", which gives
    // 库存管理. Blanks are not trimmed, so "Kc " finds nothing.
    const QString wanted = Code.toUpper();
    for (const TSys_Code_Name& row : rows())
        if (!row.SysCode.isEmpty() && row.SysCode.toUpper() == wanted)
            return row.SysName;
    return {};
}
