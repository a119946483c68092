-- The suite's tables, views and indexes that the contract module uses, for SQLite.
-- Every statement is idempotent, so the script can run on a database that already has them.
-- To load it: split the text at each ";" that ends a line (no statement holds one inside)
-- and run the pieces in order; lines starting with "--" are comments.
-- Widths are the suite's widths in GBK bytes. SQLite keeps no widths of its own, so each
-- limited column checks its length in characters, as PostgreSQL does: a column takes every
-- value the module writes and still refuses one that is too long.

-- Contract templates.
create table if not exists tHtText (
  TxtCode varchar(4) not null primary key check (length(TxtCode) <= 4),
  TxtName varchar(20) check (length(TxtName) <= 20),
  TxtContent text,
  ZyName varchar
);

-- Remark vocabulary, read through vBmRemark.
create table if not exists tBmRemark (
  ZyCode varchar(10) not null primary key check (length(ZyCode) <= 10),
  ZyName varchar(60) not null check (length(ZyName) <= 60)
);
create view if not exists vBmRemark as select ZyCode, ZyName from tBmRemark;

-- Suppliers and contracts.
create table if not exists tHtSupplier (
  SupCode char(10) not null primary key check (length(SupCode) <= 10),
  SupName varchar(60) check (length(SupName) <= 60)
);
create table if not exists tHtContract (
  HtCode char(10) not null primary key check (length(HtCode) <= 10),
  HtName char(30) check (length(HtName) <= 30),
  DepCode varchar(13) check (length(DepCode) <= 13),
  HtStatus char(1) check (length(HtStatus) <= 1),
  SupCode char(10) check (length(SupCode) <= 10),
  JyMode char(1) check (length(JyMode) <= 1),
  JsCode char(4) check (length(JsCode) <= 4)
);
create index if not exists ixHtContractSupCode on tHtContract (SupCode);

-- Business scope of a contract: departments, categories, brands, goods items.
create table if not exists tHtManaItem (
  ManaType char(1) not null check (length(ManaType) <= 1),
  HtCode char(10) not null check (length(HtCode) <= 10),
  ManaCode char(13) not null check (length(ManaCode) <= 13),
  Remark char(40) check (length(Remark) <= 40),
  primary key (ManaType, HtCode, ManaCode)
);
create index if not exists ixHtManaItemHtCode on tHtManaItem (HtCode);
-- The scope list's order: read in it, the list needs no sort.
create index if not exists ixHtManaItemHtCodeManaType on tHtManaItem (HtCode, ManaType);
-- Who else covers a code: the rows of a code, whatever blanks it was stored with.
create index if not exists ixHtManaItemManaCode on tHtManaItem (rtrim(ManaCode), ManaType);

-- The scope's journal: a row for every item added, changed or deleted, written in the
-- transaction of the change. The key columns hold the item after the change (the deleted
-- one for 删除), the Old columns the item before it; HistId numbers the rows in the order
-- they were written. A batch (批量增加, 复制经营范围, 撤销此批) shares one BatchId.
create table if not exists tHtManaItemHist (
  HistId integer primary key,
  LogDate varchar(10) not null check (length(LogDate) <= 10),
  LogTime varchar(8) not null check (length(LogTime) <= 8),
  UserCode varchar(6) check (length(UserCode) <= 6),
  UserName varchar(8) check (length(UserName) <= 8),
  Computer varchar(15) check (length(Computer) <= 15),
  ChangeType varchar(4) not null check (length(ChangeType) <= 4),
  HtCode char(10) not null check (length(HtCode) <= 10),
  ManaType char(1) not null check (length(ManaType) <= 1),
  ManaCode char(13) not null check (length(ManaCode) <= 13),
  OldHtCode char(10) check (length(OldHtCode) <= 10),
  OldManaType char(1) check (length(OldManaType) <= 1),
  OldManaCode char(13) check (length(OldManaCode) <= 13),
  OldRemark char(40) check (length(OldRemark) <= 40),
  NewRemark char(40) check (length(NewRemark) <= 40),
  BatchId varchar(24) check (length(BatchId) <= 24)
);
create index if not exists ixHtManaItemHistHtCode on tHtManaItemHist (HtCode, HistId);
create index if not exists ixHtManaItemHistBatch on tHtManaItemHist (BatchId);
create index if not exists ixHtManaItemHistDate on tHtManaItemHist (LogDate, LogTime);

-- Lookup tables of the scope types.
create table if not exists tBmDept (
  DepCode varchar(13) not null primary key check (length(DepCode) <= 13),
  DepName varchar(50) check (length(DepName) <= 50)
);
create table if not exists tBmClass (
  ClsCode varchar(13) not null primary key check (length(ClsCode) <= 13),
  ClsName varchar(50) check (length(ClsName) <= 50)
);
create table if not exists tBmBrand (
  BrandCode varchar(13) not null primary key check (length(BrandCode) <= 13),
  BrandName varchar(50) check (length(BrandName) <= 50)
);
create table if not exists tXtPlu (
  PluCode varchar(13) not null primary key check (length(PluCode) <= 13),
  PluName varchar(50) check (length(PluName) <= 50)
);

-- Rights: groups, memberships, function rights ('0' no, '1' yes), departments.
create table if not exists tXtUserGrp (
  UGrpCode varchar(6) not null primary key check (length(UGrpCode) <= 6),
  UGrpName varchar(30) check (length(UGrpName) <= 30),
  IsForbid char(1) not null default '0' check (length(IsForbid) <= 1)
);
create table if not exists tXtUserSub (
  UserCode varchar(6) not null check (length(UserCode) <= 6),
  UGrpCode varchar(6) not null check (length(UGrpCode) <= 6),
  primary key (UserCode, UGrpCode)
);
create table if not exists tXtRightFunc (
  UGrpCode varchar(6) not null check (length(UGrpCode) <= 6),
  FunCode varchar(10) not null check (length(FunCode) <= 10),
  IsAccess char(1) not null default '0' check (length(IsAccess) <= 1),
  IsInsert char(1) not null default '0' check (length(IsInsert) <= 1),
  IsUpdate char(1) not null default '0' check (length(IsUpdate) <= 1),
  IsDelete char(1) not null default '0' check (length(IsDelete) <= 1),
  IsQuery char(1) not null default '0' check (length(IsQuery) <= 1),
  IsPrint char(1) not null default '0' check (length(IsPrint) <= 1),
  IsConvert char(1) not null default '0' check (length(IsConvert) <= 1),
  IsCheck char(1) not null default '0' check (length(IsCheck) <= 1),
  IsExtend char(1) not null default '0' check (length(IsExtend) <= 1),
  primary key (UGrpCode, FunCode)
);
create table if not exists tXtRightFuncEx (
  UGrpCode varchar(6) not null check (length(UGrpCode) <= 6),
  FunCode varchar(10) not null check (length(FunCode) <= 10),
  FunExCode varchar(10) not null check (length(FunExCode) <= 10),
  primary key (UGrpCode, FunCode, FunExCode)
);
create table if not exists tXtRightDept (
  UserCode varchar(6) not null check (length(UserCode) <= 6),
  DepCode varchar(13) not null check (length(DepCode) <= 13),
  primary key (UserCode, DepCode)
);

-- Operation log.
create table if not exists tXtSysLog (
  LogDate varchar(10) check (length(LogDate) <= 10),
  LogTime varchar(8) check (length(LogTime) <= 8),
  UserCode varchar(6) check (length(UserCode) <= 6),
  UserName varchar(8) check (length(UserName) <= 8),
  Computer varchar(15) check (length(Computer) <= 15),
  SysType varchar(2) check (length(SysType) <= 2),
  LogPosition varchar(100) check (length(LogPosition) <= 100),
  LogContent text,
  LogType char(1) check (length(LogType) <= 1)
);
create index if not exists ixXtSysLogDate on tXtSysLog (LogDate, LogTime);

-- Operators who sign in to the host; RightsUserCode is the code the rights tables know.
create table if not exists tXtOperator (
  OperCode varchar(6) not null primary key check (length(OperCode) <= 6),
  OperName varchar(8) not null check (length(OperName) <= 8),
  RightsUserCode varchar(6) not null check (length(RightsUserCode) <= 6),
  PassHash text not null,
  -- '0' may sign in, any other value is a disabled operator.
  IsForbid char(1) not null default '0' check (length(IsForbid) <= 1),
  -- '1': the operator is asked for a new password at the next sign-in.
  MustChangePass char(1) not null default '0' check (length(MustChangePass) <= 1)
);
