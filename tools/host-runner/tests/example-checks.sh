# Sourced by the add-ons' example checks (sh): runs an example as scripts/run does and checks the lines
# the runner prints.

# run_example RUNNER ADDONS PROJECT SCENARIO SAVED: the runner's output in $out, printed; exits when the
# runner fails.
run_example() {
    out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5") || { echo "the runner failed"; exit 1; }
    printf '%s\n' "$out"
    last=0
}

# expect TEXT: the first line of $out holding TEXT comes after the one the previous expect found.
expect() {
    line=$(printf '%s\n' "$out" | grep -nF -- "$1" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ] || [ "$line" -le "$last" ]; then
        echo "MISSING (or out of order): $1"
        exit 1
    fi
    last=$line
}
