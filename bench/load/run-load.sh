#!/usr/bin/env bash
# The load run on a private PostgreSQL cluster: builds nvload and nvdemo, fills a demo database
# (NV_LOAD_SCOPE_ITEMS scope rows, 100 000 unless set) and runs nvload with the arguments given
# (by default 50 sessions for 600 seconds). Prints the figures; exits non-zero on a fault.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${NV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" nvload nvdemo
pgdir=$(mktemp -d /tmp/nivoral-load.XXXXXX)
trap '"$top/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
eval "$("$top/scripts/pg-cluster.sh" start "$pgdir")"
PGPASSWORD=$NIVORAL_TEST_PG_PASSWORD "$NIVORAL_TEST_PG_BIN/createdb" -h "$NIVORAL_TEST_PG_HOST" \
  -p "$NIVORAL_TEST_PG_PORT" -U "$NIVORAL_TEST_PG_USER" load
aliases=$(mktemp -d /tmp/nivoral-load-aliases.XXXXXX)
cat > "$aliases/aliases.ini" <<ALIASES
[LOAD]
driver=postgresql
host=$NIVORAL_TEST_PG_HOST
port=$NIVORAL_TEST_PG_PORT
database=load
user=$NIVORAL_TEST_PG_USER
ALIASES
export NIVORAL_ALIASES=$aliases/aliases.ini NIVORAL_DB_PASSWORD=$NIVORAL_TEST_PG_PASSWORD
"$build/bin/nvdemo" --alias LOAD --scope-items "${NV_LOAD_SCOPE_ITEMS:-100000}"
"$build/bin/nvload" --alias LOAD "$@"
