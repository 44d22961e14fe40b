# PASS and FAIL lines, and their count, for the test scripts:
#   source scripts/tally.sh
#   pass "what"; fail "what"; check "what" 'shell test'; tally   # "N passed, M failed"
# TALLY_LABEL, when set, starts every line's text ("package: "); failures lists
# the failed texts.
passed=0
failed=0
failures=()
pass() { passed=$((passed + 1)); echo "PASS ${TALLY_LABEL:-}$*"; }
fail() { failed=$((failed + 1)); failures+=("$*"); echo "FAIL ${TALLY_LABEL:-}$*"; }
check() { if eval "$2"; then pass "$1"; else fail "$1"; fi; }
tally() { echo "$passed passed, $failed failed"; }
