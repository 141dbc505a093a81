#!/usr/bin/env bash
# Refuses a lambda or a braced temporary made inside a co_await expression in src/ and engine/.
# g++ 12 lowers such an expression so that the temporary is destroyed twice (a capturing
# lambda's captures, an aggregate's members): heap corruption that shows up far from the cause.
# Name the object in a local first and await with the local. Checked per statement start line,
# plus the lines that continue an open argument list; comments and string literals are skipped.
set -euo pipefail
[ $# -gt 0 ] || cd "$(dirname "$0")/.."
# With arguments, checks those files instead.
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.h' 'src/*.cpp' 'engine/*.h' 'engine/*.cpp')
fi
[ ${#files[@]} -gt 0 ] || exit 0
awk '
function clean(s) {
    gsub(/\\./, "", s)                 # escapes inside literals
    gsub(/"[^"]*"/, "\"\"", s)         # string literals
    gsub(/\x27[^\x27]*\x27/, "0", s)   # character literals
    sub(/\/\/.*/, "", s)               # line comments
    return s
}
function check(rest, where, text) {
    if (rest ~ /\[[^]]*\][ \t]*(\(|\{|mutable|->)/ || rest ~ /\[(&|=|this)\]/) {
        print where ": lambda made inside co_await: " text; bad = 1
    } else if (rest ~ /[A-Za-z0-9_>][ \t]*\{/ || rest ~ /\{[ \t]*\}/ || rest ~ /[(,][ \t]*\{/) {
        print where ": braced temporary made inside co_await: " text; bad = 1
    }
}
FNR == 1 { pending = "" }
{
    line = clean($0)
    if (pending != "") {
        rest = rest " " line
        if (line !~ /[(,][ \t]*$/ || ++joined > 4) { check(rest, pending, ptext); pending = "" }
        next
    }
    if (line !~ /co_await/ || line ~ /operator[ \t]+co_await/) next
    rest = line
    sub(/^.*co_await/, "", rest)
    # up to the end of the awaited expression on this line
    if (index(rest, ";") > 0) rest = substr(rest, 1, index(rest, ";") - 1)
    else if (rest ~ /[(,][ \t]*$/) { pending = FILENAME ":" FNR; ptext = $0; joined = 0; next }
    check(rest, FILENAME ":" FNR, $0)
}
END {
    if (bad) {
        print "check-coawait: name these temporaries in a local before the co_await" > "/dev/stderr"
        exit 1
    }
}' "${files[@]}"
