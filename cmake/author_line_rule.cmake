# The author line's rule for the build setting PELIXAR_AUTHOR_LINE, the same
# as check_author_line in src/lesson/author_text.cpp applies to --autore and
# ?autore=: the line stands from column 10 of row 12, so it holds at most 31
# characters, each one that code page 437 can show; the Italian capitals with
# an accent (À È É Ì Ò Ù) are written as the letter and an apostrophe. A test
# holds the two to the same verdicts and the same words.
#
# pelixar_typewriter_author_line(OUT REFUSAL TEXT): OUT is TEXT as the title
# shows it (UTF-8, the capitals replaced); REFUSAL is empty, or the Italian
# line that says why TEXT cannot be the author line.

# The characters other than printable ASCII that code page 437 shows, by code
# point, in the order of their bytes 0x01-0x1F, 0x7F, 0x80-0xFF.
set(PELIXAR_CP437_CODE_POINTS
    263A 263B 2665 2666 2663 2660 2022 25D8  # ☺ ☻ ♥ ♦ ♣ ♠ • ◘
    25CB 25D9 2642 2640 266A 266B 263C 25BA  # ○ ◙ ♂ ♀ ♪ ♫ ☼ ►
    25C4 2195 203C 00B6 00A7 25AC 21A8 2191  # ◄ ↕ ‼ ¶ § ▬ ↨ ↑
    2193 2192 2190 221F 2194 25B2 25BC 2302  # ↓ → ← ∟ ↔ ▲ ▼ ⌂
    00C7 00FC 00E9 00E2 00E4 00E0 00E5 00E7  # Ç ü é â ä à å ç
    00EA 00EB 00E8 00EF 00EE 00EC 00C4 00C5  # ê ë è ï î ì Ä Å
    00C9 00E6 00C6 00F4 00F6 00F2 00FB 00F9  # É æ Æ ô ö ò û ù
    00FF 00D6 00DC 00A2 00A3 00A5 20A7 0192  # ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    00E1 00ED 00F3 00FA 00F1 00D1 00AA 00BA  # á í ó ú ñ Ñ ª º
    00BF 2310 00AC 00BD 00BC 00A1 00AB 00BB  # ¿ ⌐ ¬ ½ ¼ ¡ « »
    2591 2592 2593 2502 2524 2561 2562 2556  # ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    2555 2563 2551 2557 255D 255C 255B 2510  # ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    2514 2534 252C 251C 2500 253C 255E 255F  # └ ┴ ┬ ├ ─ ┼ ╞ ╟
    255A 2554 2569 2566 2560 2550 256C 2567  # ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    2568 2564 2565 2559 2558 2552 2553 256B  # ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    256A 2518 250C 2588 2584 258C 2590 2580  # ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    03B1 00DF 0393 03C0 03A3 03C3 00B5 03C4  # α ß Γ π Σ σ µ τ
    03A6 0398 03A9 03B4 221E 03C6 03B5 2229  # Φ Θ Ω δ ∞ φ ε ∩
    2261 00B1 2265 2264 2320 2321 00F7 2248  # ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    00B0 2219 00B7 221A 207F 00B2 25A0 00A0  # ° ∙ · √ ⁿ ² ■ (no-break space)
)

# The characters a word processor or a copied text brings most often, which
# the screen cannot show, by code point and the words a teacher knows them by.
set(PELIXAR_NAMED_CODE_POINTS 2013 2014 2018 2019 201C 201D 201E 2026 20AC 00B4)
set(PELIXAR_CODE_POINT_WORDS
    "trattino lungo" "lineetta" "apostrofo curvo aperto" "apostrofo curvo" "virgolette curve aperte"
    "virgolette curve chiuse" "virgolette basse" "puntini di sospensione" "euro" "accento acuto")

function(pelixar_typewriter_author_line out refusal text)
    set(accented_capitals 00C0 00C8 00C9 00CC 00D2 00D9)
    set(typewriter_letters A E E I O U)
    set(${out} "" PARENT_SCOPE)
    string(HEX "${text}" hex)
    string(LENGTH "${hex}" hex_length)
    set(line "")
    set(line_length 0)
    set(character 0)
    set(has_typewriter_capital FALSE)
    set(offset 0)
    while(offset LESS hex_length)
        math(EXPR character "${character} + 1")
        math(EXPR byte_offset "${offset} / 2")
        string(SUBSTRING "${hex}" ${offset} 2 lead_hex)
        math(EXPR lead "0x${lead_hex}")
        # The length of the sequence from its first byte, and that byte's bits.
        if(lead LESS 128)
            set(length 1)
            set(code_point ${lead})
        elseif(lead GREATER_EQUAL 194 AND lead LESS_EQUAL 223)
            set(length 2)
            math(EXPR code_point "${lead} & 31")
        elseif(lead GREATER_EQUAL 224 AND lead LESS_EQUAL 239)
            set(length 3)
            math(EXPR code_point "${lead} & 15")
        elseif(lead GREATER_EQUAL 240 AND lead LESS_EQUAL 244)
            set(length 4)
            math(EXPR code_point "${lead} & 7")
        else()
            set(${refusal} "nome della classe: il testo non è UTF-8 al carattere ${character}" PARENT_SCOPE)
            return()
        endif()
        math(EXPR end "${offset} + 2 * ${length}")
        if(end GREATER hex_length)
            set(${refusal} "nome della classe: il testo non è UTF-8 al carattere ${character}" PARENT_SCOPE)
            return()
        endif()
        math(EXPR next "${offset} + 2")
        while(next LESS end)
            string(SUBSTRING "${hex}" ${next} 2 byte_hex)
            math(EXPR byte "0x${byte_hex}")
            if(byte LESS 128 OR byte GREATER 191)
                set(${refusal} "nome della classe: il testo non è UTF-8 al carattere ${character}" PARENT_SCOPE)
                return()
            endif()
            math(EXPR code_point "(${code_point} << 6) | (${byte} & 63)")
            math(EXPR next "${next} + 2")
        endwhile()
        math(EXPR code_point_hex "${code_point}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${code_point_hex}" 2 -1 code_point_hex)
        string(TOUPPER "${code_point_hex}" code_point_hex)
        string(LENGTH "${code_point_hex}" digits)
        while(digits LESS 4)
            string(PREPEND code_point_hex "0")
            math(EXPR digits "${digits} + 1")
        endwhile()
        string(SUBSTRING "${text}" ${byte_offset} ${length} shown)
        list(FIND accented_capitals ${code_point_hex} capital)
        if(capital GREATER_EQUAL 0)
            list(GET typewriter_letters ${capital} letter)
            string(APPEND line "${letter}'")
            math(EXPR line_length "${line_length} + 2")
            set(has_typewriter_capital TRUE)
        elseif(code_point LESS 32 OR code_point EQUAL 127)
            set(${refusal} "nome della classe: il carattere ${character}, un carattere di controllo (U+${code_point_hex}), non si può scrivere sullo schermo" PARENT_SCOPE)
            return()
        elseif(code_point LESS 128 OR code_point_hex IN_LIST PELIXAR_CP437_CODE_POINTS)
            string(APPEND line "${shown}")
            math(EXPR line_length "${line_length} + 1")
        else()
            set(words "")
            list(FIND PELIXAR_NAMED_CODE_POINTS ${code_point_hex} named)
            if(named GREATER_EQUAL 0)
                list(GET PELIXAR_CODE_POINT_WORDS ${named} words)
                set(words "${words}, ")
            endif()
            set(${refusal} "nome della classe: il carattere ${character}, \"${shown}\" (${words}U+${code_point_hex}), non si può scrivere sullo schermo" PARENT_SCOPE)
            return()
        endif()
        set(offset ${end})
    endwhile()
    if(line_length GREATER 31)
        set(hint "")
        if(has_typewriter_capital)
            set(hint " (le maiuscole accentate ne prendono due)")
        endif()
        set(${refusal} "nome della classe: troppo lungo, ${line_length} caratteri${hint}: nel titolo ne stanno al più 31" PARENT_SCOPE)
        return()
    endif()
    set(${out} "${line}" PARENT_SCOPE)
    set(${refusal} "" PARENT_SCOPE)
endfunction()
