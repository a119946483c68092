-- The suite's tables, views and indexes that the contract module uses, for PostgreSQL.
-- Every statement is idempotent, so the script can run on a database that already has them.
-- To load it: split the text at each ";" that ends a line (no statement holds one inside)
-- and run the pieces in order; lines starting with "--" are comments.
-- Widths are the suite's widths in GBK bytes; PostgreSQL counts characters, so a column
-- takes every value the module writes and still refuses one that is too long.
-- Names are unquoted: PostgreSQL folds them to lower case, as it does in the statements.

-- Contract templates.
create table if not exists tHtText (
  TxtCode varchar(4) not null primary key,
  TxtName varchar(20),
  TxtContent text,
  ZyName varchar
);

-- Remark vocabulary, read through vBmRemark.
create table if not exists tBmRemark (
  ZyCode varchar(10) not null primary key,
  ZyName varchar(60) not null
);
create or replace view vBmRemark as select ZyCode, ZyName from tBmRemark;

-- Suppliers and contracts.
create table if not exists tHtSupplier (
  SupCode char(10) not null primary key,
  SupName varchar(60)
);
create table if not exists tHtContract (
  HtCode char(10) not null primary key,
  HtName char(30),
  DepCode varchar(13),
  HtStatus char(1),
  SupCode char(10),
  JyMode char(1),
  JsCode char(4)
);
create index if not exists ixHtContractSupCode on tHtContract (SupCode);

-- Business scope of a contract: departments, categories, brands, goods items.
create table if not exists tHtManaItem (
  ManaType char(1) not null,
  HtCode char(10) not null,
  ManaCode char(13) not null,
  Remark char(40),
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
  HistId bigserial primary key,
  LogDate varchar(10) not null,
  LogTime varchar(8) not null,
  UserCode varchar(6),
  UserName varchar(8),
  Computer varchar(15),
  ChangeType varchar(4) not null,
  HtCode char(10) not null,
  ManaType char(1) not null,
  ManaCode char(13) not null,
  OldHtCode char(10),
  OldManaType char(1),
  OldManaCode char(13),
  OldRemark char(40),
  NewRemark char(40),
  BatchId varchar(24)
);
create index if not exists ixHtManaItemHistHtCode on tHtManaItemHist (HtCode, HistId);
create index if not exists ixHtManaItemHistBatch on tHtManaItemHist (BatchId);
create index if not exists ixHtManaItemHistDate on tHtManaItemHist (LogDate, LogTime);

-- Lookup tables of the scope types.
create table if not exists tBmDept (
  DepCode varchar(13) not null primary key,
  DepName varchar(50)
);
create table if not exists tBmClass (
  ClsCode varchar(13) not null primary key,
  ClsName varchar(50)
);
create table if not exists tBmBrand (
  BrandCode varchar(13) not null primary key,
  BrandName varchar(50)
);
create table if not exists tXtPlu (
  PluCode varchar(13) not null primary key,
  PluName varchar(50)
);
-- The scope list looks names up by tHtManaItem.ManaCode, a char(13): PostgreSQL compares
-- the varchar codes with it as char, so the lookups need indexes on the codes taken as char.
create index if not exists ixBmDeptDepCodeChar on tBmDept ((DepCode::bpchar));
create index if not exists ixBmClassClsCodeChar on tBmClass ((ClsCode::bpchar));
create index if not exists ixBmBrandBrandCodeChar on tBmBrand ((BrandCode::bpchar));
create index if not exists ixXtPluPluCodeChar on tXtPlu ((PluCode::bpchar));

-- Rights: groups, memberships, function rights ('0' no, '1' yes), departments.
create table if not exists tXtUserGrp (
  UGrpCode varchar(6) not null primary key,
  UGrpName varchar(30),
  IsForbid char(1) not null default '0'
);
create table if not exists tXtUserSub (
  UserCode varchar(6) not null,
  UGrpCode varchar(6) not null,
  primary key (UserCode, UGrpCode)
);
create table if not exists tXtRightFunc (
  UGrpCode varchar(6) not null,
  FunCode varchar(10) not null,
  IsAccess char(1) not null default '0',
  IsInsert char(1) not null default '0',
  IsUpdate char(1) not null default '0',
  IsDelete char(1) not null default '0',
  IsQuery char(1) not null default '0',
  IsPrint char(1) not null default '0',
  IsConvert char(1) not null default '0',
  IsCheck char(1) not null default '0',
  IsExtend char(1) not null default '0',
  primary key (UGrpCode, FunCode)
);
create table if not exists tXtRightFuncEx (
  UGrpCode varchar(6) not null,
  FunCode varchar(10) not null,
  FunExCode varchar(10) not null,
  primary key (UGrpCode, FunCode, FunExCode)
);
create table if not exists tXtRightDept (
  UserCode varchar(6) not null,
  DepCode varchar(13) not null,
  primary key (UserCode, DepCode)
);

-- Operation log.
create table if not exists tXtSysLog (
  LogDate varchar(10),
  LogTime varchar(8),
  UserCode varchar(6),
  UserName varchar(8),
  Computer varchar(15),
  SysType varchar(2),
  LogPosition varchar(100),
  LogContent text,
  LogType char(1)
);
create index if not exists ixXtSysLogDate on tXtSysLog (LogDate, LogTime);

-- Operators who sign in to the host; RightsUserCode is the code the rights tables know.
create table if not exists tXtOperator (
  OperCode varchar(6) not null primary key,
  OperName varchar(8) not null,
  RightsUserCode varchar(6) not null,
  PassHash text not null,
  -- '0' may sign in, any other value is a disabled operator.
  IsForbid char(1) not null default '0',
  -- '1': the operator is asked for a new password at the next sign-in.
  MustChangePass char(1) not null default '0'
);
