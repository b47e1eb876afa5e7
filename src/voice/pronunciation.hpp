// How screen text is said: a phrase read off the screen (code page 437 bytes)
// becomes the words a speech synthesiser reads (UTF-8), the way a teacher reads
// the screen to a pupil.
//
// - The forms of `pronunciations` are said as written there: "E'" is "è",
//   "N." is "numero", "°" is "gradi", "1/4" is "un quarto", "INVIO" is
//   "premi invio". Blanks around a fraction's slash do not count, so the
//   board's "1 / 4" is a quarter too.
// - The separators ("*", ",", dashes and arrows, a colon that does not divide
//   two numbers) are pauses; "?" ends a question.
// - A vowel with an apostrophe after it ends a word with an accent, as
//   typewriters wrote it ("UNITA'" is "unità").
// - A single letter is said by its name ("R" is "erre").
// - A word of capitals made of the board's vertex letters (A to I and L) and
//   ending in a consonant names a figure by its corners and is spelled
//   ("BEIH" is "bi e i acca"), but for the few Italian words of those letters
//   that the table lists ("IL", "DEL"); every other word is read as a word, in
//   small letters, so that no synthesiser spells a word of capitals.
// - Numbers stay digits; a minus sign before one is "meno" and a decimal
//   point "virgola".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pelixar {

struct Pronunciation {
    std::string_view screen;  // code page 437, as the screen shows it
    std::string_view spoken;  // UTF-8; empty for a pause
};

// Forms are tried longest first wherever a word may start; a form that begins
// or ends with a letter or digit matches only a whole word there.
inline constexpr std::array<Pronunciation, 26> pronunciations = {{
    {"E'", "è"},
    {"N.", "numero"},
    {"FIG.", "figura"},
    {"IL", "il"},
    {"AL", "al"},
    {"DAL", "dal"},
    {"DEL", "del"},
    {"\xF8", "gradi"},
    {"INVIO", "premi invio"},
    {"invio", "premi invio"},
    {"(s/n)", "vuoi vedere la dimostrazione? scrivi esse per sì o enne per no, poi premi invio"},
    {"fai la tua scelta", "fai la tua scelta: scrivi il numero dell'esercizio e premi invio"},
    {"Redo from start", "ripeti da capo"},
    {"1/2", "un mezzo"},
    {"1/4", "un quarto"},
    {"1/8", "un ottavo"},
    {"1/16", "un sedicesimo"},
    {"1/32", "un trentaduesimo"},
    {"1/64", "un sessantaquattresimo"},
    {"/", "fratto"},
    {"=", "uguale"},
    {"*", ""},
    {",", ""},
    {";", ""},
    {"-", ""},
    {">", ""},
}};

// The Italian names of the letters A to Z.
inline constexpr std::array<std::string_view, 26> letter_names = {
    "a",    "bi", "ci", "di", "e",    "effe", "gi", "acca", "i",  "i lunga",   "cappa", "elle",    "emme",
    "enne", "o",  "pi", "cu", "erre", "esse", "ti", "u",    "vu", "doppia vu", "ics",   "ipsilon", "zeta"};

// One phrase of the screen as words to say, UTF-8. Pauses come out as ", ",
// never at the start or the end; an empty result means nothing to say.
std::string spoken_text(std::string_view screen_text);

// A text as typed or as expected (code page 437), said so that two texts that
// differ in anything a judged answer compares sound different (UTF-8):
// - a run of letters that reads as a word is said as a word, any other run
//   letter by letter ("xz" is "ics zeta"); a run of capitals is followed by
//   "tutto maiuscolo", and a word with only some capitals names each of them
//   ("Triangolo" is "triangolo con T maiuscola");
// - a lone accented letter is said with its accent ("è" is "e accentata"),
//   and every sign by its name: "°" is "simbolo dei gradi", "'" "apostrofo",
//   "," "virgola", "." "punto", a minus before a number "meno";
// - every blank is said ("spazio", or "3 spazi"), at the start and the end too;
// - numbers stay digits.
// An empty text gives an empty result.
std::string spoken_exactly(std::string_view typed);

}  // namespace pelixar
