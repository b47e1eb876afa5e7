#!/usr/bin/env bash
# pelixar-headless --esercizio N starts where Enter at the title and N and
# Enter at the menu lead: for each exercise the same screen text, pixels and
# lesson state as those keys give. The voice says only what the demo question
# shows, since nothing of the title and the menu is said; the script's keys
# follow from the demo question, and "*" leads back to the menu.
#   exercise_start_test.sh PELIXAR_HEADLESS OUT
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
headless=$1
out=$2
mkdir -p "$out"

# run NAME KEYS OPTION...: the text, voice and state of a run on KEYS (printf
# %b) into $out/NAME.out, its pixels into $out/NAME.raw.
run() {
    local name=$1 keys=$2
    shift 2
    printf '%b' "$keys" | "$headless" "$@" --raw "$out/$name.raw" --text --voce --state >"$out/$name.out" ||
        fail "$name: pelixar-headless $* failed"
}

for n in 1 2 3 4 5 6; do
    run keys "\n$n\n"
    run started "" --esercizio "$n"
    cmp -s "$out/keys.raw" "$out/started.raw" || fail "--esercizio $n: the pixels differ from Enter, $n, Enter"
    # The screen's text and the state are the same; of the voice only the last
    # utterance, the demo question's, is said.
    diff <(grep -v '^voce: ' "$out/keys.out") <(grep -v '^voce: ' "$out/started.out") >"$out/diff" ||
        fail "--esercizio $n: the text or the state differ from Enter, $n, Enter:"$'\n'"$(cat "$out/diff")"
    grep -q "^menu_choice=$n$" "$out/started.out" || fail "--esercizio $n: menu_choice is not $n"
    said=$(grep '^voce: ' "$out/started.out")
    [ "$said" = "$(grep '^voce: ' "$out/keys.out" | tail -n 1)" ] || fail "--esercizio $n: the voice said"$'\n'"$said"
    [[ $said == "voce: demo, vuoi vedere la dimostrazione?"* ]] || fail "--esercizio $n: the voice said $said"
done

# The script goes on from the demo question: the answer "n" and the first
# screen of exercise 2, then "*" back to the menu; --exercise is the same.
for keys in "n\n" "n\n*\n"; do
    run keys "\n2\n$keys"
    run started "$keys" --exercise 2
    cmp -s "$out/keys.raw" "$out/started.raw" || fail "--exercise 2, then $keys: the pixels differ"
    diff <(grep -v '^voce: ' "$out/keys.out") <(grep -v '^voce: ' "$out/started.out") >"$out/diff" ||
        fail "--exercise 2, then $keys: the text or the state differ:"$'\n'"$(cat "$out/diff")"
done
grep -q "fai la tua scelta" "$out/started.out" || fail "\"*\" after --esercizio 2 did not lead to the menu"

[ "$failures" -eq 0 ] || exit 1
echo "pass: --esercizio N starts where Enter, N and Enter lead"
