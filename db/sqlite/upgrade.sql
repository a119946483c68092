-- Columns the suite's tables gained after databases were first made with them. Each
-- statement adds one column and runs only on a table that lacks it; the same columns are
-- in schema.sql for new databases. Split and read as schema.sql is.

alter table tXtOperator add column IsForbid char(1) not null default '0' check (length(IsForbid) <= 1);
alter table tXtOperator add column MustChangePass char(1) not null default '0' check (length(MustChangePass) <= 1);
