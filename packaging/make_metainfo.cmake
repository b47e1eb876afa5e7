# Writes the AppStream metadata from pelixar.metainfo.xml.in:
#   cmake -DOUTPUT=FILE -DAPPSTREAM_ID=ID -DVERSION=V -DRELEASE_DATE=YYYY-MM-DD
#         [-DHOMEPAGE=URL] [-DSCREENSHOTS=URL] -P make_metainfo.cmake
# HOMEPAGE is the project's public page. SCREENSHOTS is the public address of
# a folder that serves the pictures of docs/ (title.png, menu.png,
# exercise.png). Each element is left out while its setting is empty, since
# the project has no public address of its own yet.
cmake_minimum_required(VERSION 3.25)

function(xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(HOMEPAGE_ELEMENT "")
if(HOMEPAGE)
    xml_escape(homepage "${HOMEPAGE}")
    set(HOMEPAGE_ELEMENT "  <url type=\"homepage\">${homepage}</url>\n")
endif()

set(SCREENSHOTS_ELEMENT "")
if(SCREENSHOTS)
    string(REGEX REPLACE "/+$" "" base "${SCREENSHOTS}")
    xml_escape(base "${base}")
    # The pictures of docs/, in the order a pupil meets them.
    set(pictures
        "title|The title screen|La schermata del titolo"
        "menu|The menu of the six exercises|Il menu dei sei esercizi"
        "exercise|Exercise 1: the board cut into seven pieces|Esercizio 1: il quadrato tagliato in sette pezzi")
    string(APPEND SCREENSHOTS_ELEMENT "  <screenshots>\n")
    set(kind " type=\"default\"")
    foreach(picture IN LISTS pictures)
        string(REPLACE "|" ";" fields "${picture}")
        list(GET fields 0 name)
        list(GET fields 1 caption)
        list(GET fields 2 caption_it)
        string(APPEND SCREENSHOTS_ELEMENT
               "    <screenshot${kind}>\n"
               "      <caption>${caption}</caption>\n"
               "      <caption xml:lang=\"it\">${caption_it}</caption>\n"
               "      <image type=\"source\" width=\"640\" height=\"400\">${base}/${name}.png</image>\n"
               "    </screenshot>\n")
        set(kind "")
    endforeach()
    string(APPEND SCREENSHOTS_ELEMENT "  </screenshots>\n")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/pelixar.metainfo.xml.in ${OUTPUT} @ONLY)
