#!/usr/bin/env python3
"""Write src/screen/font_data.cpp: the 8 x 8 glyph of every code page 437 byte.

Each byte gets the glyph that the Unicode table of Debian's console font
Uni2-VGA8 (package console-setup-linux, public domain) gives its character,
once the table's misnamed Greek letters are set right (see glyph_map); bytes
0x00 and 0xFF are blank like the space, and the seven characters the font
lacks are drawn below. The script stops with an error if any character is still
without a glyph, or if two letters, digits or printable ASCII characters would
share one (the tutor reads text back by exact glyph match); it lists every other
shared glyph on standard error.

Usage: python3 tools/make_font.py [FONT.psf[.gz]] [OUTPUT.cpp]
"""

import gzip
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_FONT = pathlib.Path("/usr/share/consolefonts/Uni2-VGA8.psf.gz")
DEFAULT_OUTPUT = ROOT / "src" / "screen" / "font_data.cpp"

# Bytes 0x01-0x1F and 0x7F show these graphic characters; Python's cp437 codec
# treats them as control codes, so they are listed here.
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
HOUSE = "⌂"

# The characters Uni2-VGA8's table names no glyph for, drawn in the font's style:
# strokes two pixels wide, the right column and the bottom row left free. They
# are used even where the font holds a misnamed glyph for them (∩ and ≡).
DRAWN = {
    0x10: (  # ► U+25BA
        "#.......",
        "###.....",
        "#####...",
        "#######.",
        "#####...",
        "###.....",
        "#.......",
        "........",
    ),
    0x11: (  # ◄ U+25C4
        "......#.",
        "....###.",
        "..#####.",
        "#######.",
        "..#####.",
        "....###.",
        "......#.",
        "........",
    ),
    0x9E: (  # ₧ U+20A7
        "####....",
        "##.##...",
        "##.##...",
        "####..#.",
        "##...###",
        "##....#.",
        "##....##",
        "........",
    ),
    0xA9: (  # ⌐ U+2310
        "........",
        "........",
        "........",
        "#######.",
        "##......",
        "##......",
        "........",
        "........",
    ),
    0xEC: (  # ∞ U+221E
        "........",
        "........",
        ".##.##..",
        "##.#.##.",
        "##.#.##.",
        ".##.##..",
        "........",
        "........",
    ),
    0xEF: (  # ∩ U+2229
        "........",
        ".#####..",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "##...##.",
        "........",
    ),
    0xF0: (  # ≡ U+2261
        "........",
        "#######.",
        "........",
        "#######.",
        "........",
        "#######.",
        "........",
        "........",
    ),
}

BLANK_BYTES = (0x00, 0xFF)


def cp437_char(byte):
    """The character byte shows on screen (byte 0 shows a blank, like the space)."""
    if byte == 0:
        return " "
    if byte < 0x20:
        return LOW_GRAPHICS[byte - 1]
    if byte == 0x7F:
        return HOUSE
    return bytes([byte]).decode("cp437")


def read_psf(path):
    """Return (glyphs, labels): glyph bitmaps and, per glyph, the characters its
    Unicode table entry names; multi-character sequences are left out."""
    data = path.read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width, row_bytes, offset = 8, 1, 4
        has_table = bool(mode & 0x06)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, offset, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        row_bytes = (width + 7) // 8
        if size != row_bytes * height:
            sys.exit(f"{path}: glyph size {size} does not match {width} x {height}")
        has_table = bool(flags & 0x01)
    else:
        sys.exit(f"{path}: not a PSF font")
    if (width, height) != (8, 8):
        sys.exit(f"{path}: glyphs are {width} x {height}, not 8 x 8")
    if not has_table:
        sys.exit(f"{path}: the font has no Unicode table")

    size = row_bytes * height
    glyphs = [data[offset + i * size:offset + (i + 1) * size] for i in range(count)]
    table = data[offset + count * size:]
    labels = []
    if data[:2] == b"\x36\x04":
        entries = struct.unpack(f"<{len(table) // 2}H", table[:len(table) // 2 * 2])
        current, in_sequence = [], False
        for entry in entries:
            if entry == 0xFFFF:
                labels.append(current)
                current, in_sequence = [], False
            elif entry == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                current.append(chr(entry))
    else:
        for record in table.split(b"\xff")[:count]:
            labels.append(list(record.split(b"\xfe")[0].decode("utf-8")))
    if len(labels) < count:
        sys.exit(f"{path}: the Unicode table covers {len(labels)} of {count} glyphs")
    return glyphs, labels


def is_greek(char):
    return "\u0370" <= char <= "\u03ff"


def glyph_map(labels):
    """Map each character to the index of its glyph.

    Uni2-VGA8 names some glyphs after the Greek letter that ISO-8859-7 places at
    the glyph's code page 437 byte: its "π" glyph is ≡ and its "α" glyph is ß. A
    glyph labelled with Greek letters but with nothing from ASCII or Latin-1
    (which would make it a true Latin look-alike, as with A and Α) is taken to be
    one of these; its labels are dropped, and its true character (when its letter
    is in ISO-8859-7 at all) gets the glyph only where the table gives that
    character none.
    """
    found = {}
    recovered = {}
    for index, chars in enumerate(labels):
        greek = [c for c in chars if is_greek(c)]
        if greek and all(ord(c) > 0xFF for c in chars):
            try:
                byte = greek[0].encode("iso8859_7")[0]
            except UnicodeEncodeError:
                continue
            recovered.setdefault(cp437_char(byte), index)
            continue
        for char in chars:
            found.setdefault(char, index)
    for char, index in recovered.items():
        found.setdefault(char, index)
    return found


def drawn_glyph(rows):
    if len(rows) != 8 or any(len(row) != 8 or set(row) - set("#.") for row in rows):
        sys.exit("a drawn glyph must be 8 rows of 8 '#' or '.'")
    return bytes(int(row.replace("#", "1").replace(".", "0"), 2) for row in rows)


def build_glyphs(font_path):
    glyphs, labels = read_psf(font_path)
    found = glyph_map(labels)
    blank = glyphs[found[" "]]
    if any(blank):
        sys.exit("the font's space glyph is not blank")
    result, missing = [], []
    for byte in range(256):
        char = cp437_char(byte)
        if byte in BLANK_BYTES:
            result.append(blank)
        elif byte in DRAWN:
            result.append(drawn_glyph(DRAWN[byte]))
        elif char in found:
            result.append(glyphs[found[char]])
        else:
            missing.append(f"0x{byte:02X} {char} U+{ord(char):04X}")
            result.append(blank)
    if missing:
        sys.exit("no glyph for: " + ", ".join(missing))
    return result


def describe(byte):
    char = cp437_char(byte)
    if byte == 0x00:
        return "0x00 blank"
    if byte == 0x20:
        return "0x20 space U+0020"
    if byte == 0xFF:
        return "0xFF no-break space U+00A0"
    return f"0x{byte:02X} {char} U+{ord(char):04X}"


def check_distinct(result):
    """Exit if read-back could confuse two text characters; list other shared glyphs."""
    owners = {}
    for byte, glyph in enumerate(result):
        owners.setdefault(glyph, []).append(byte)
    shared = [bytes_ for bytes_ in owners.values() if len(bytes_) > 1]
    text = set(range(0x20, 0x7F)) | {0x8A, 0xF8}
    text |= {b for b in range(256) if cp437_char(b).isalnum()}
    clashes = [group for group in shared if len(text.intersection(group)) > 1]
    for group in shared:
        if group == [0x00, 0x20, 0xFF]:
            continue
        print("shared glyph: " + "; ".join(describe(b) for b in group), file=sys.stderr)
    if clashes:
        sys.exit("text characters share a glyph: "
                 + " | ".join(", ".join(describe(b) for b in group) for group in clashes))


def render(result, font_path):
    lines = [
        "// The 8 x 8 glyphs of the 256 code page 437 characters, generated by",
        "// tools/make_font.py; edit that script rather than this file. The glyphs",
        f"// come from Debian's console font {font_path.name.split('.')[0]} "
        "(package console-setup-linux,",
        "// public domain), except the seven drawn in the script: "
        + " ".join(cp437_char(b) for b in sorted(DRAWN)) + ".",
        "// The font's table misnames the glyphs of the Greek letters (its \"π\" is ≡);",
        "// the script reads them by what they show. Bytes 0x00 and 0xFF are blank.",
        '#include "screen/font.hpp"',
        "",
        "namespace pelixar {",
        "",
        "const std::array<Glyph, 256> font_glyphs = {{",
    ]
    for byte, glyph in enumerate(result):
        rows = ", ".join(f"0x{row:02X}" for row in glyph)
        lines.append(f"    {{{{{rows}}}}},  // {describe(byte)}")
    lines += ["}};", "", "}  // namespace pelixar", ""]
    return "\n".join(lines)


def main():
    font_path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_FONT
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    result = build_glyphs(font_path)
    check_distinct(result)
    output.write_text(render(result, font_path), encoding="utf-8")


if __name__ == "__main__":
    main()
