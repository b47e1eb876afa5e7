#!/usr/bin/env python3
"""The lines on a page rendered in grey, read from its pixels.

  page_lines.py rules PGM DPI
      every horizontal line of black ink at least 15 mm long, one per line:
      "Y X0 X1" in millimetres from the page's top left corner.
  page_lines.py sample PGM DPI X0 Y0 X1 Y1
      the line drawn inside the box (millimetres): "THICKNESS INKED", its
      thickness in millimetres and the share of its length that has ink.

PGM is a binary grey map (P5, 8 bits), as ImageMagick writes it.
"""
import sys


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P5" and fields[3] == b"255", "not an 8-bit P5 grey map"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height]
    return width, height, pixels


def rules(path, dpi):
    width, height, pixels = read_pgm(path)
    px = dpi / 25.4
    shortest = int(15 * px)
    found = []  # runs of ink: (row, x0, x1)
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        x = 0
        while x < width:
            if row[x] < 40:
                start = x
                while x < width and row[x] < 40:
                    x += 1
                if x - start >= shortest:
                    found.append((y, start, x - 1))
            x += 1
    # The rows of one line, one under the other, are one line.
    lines = []
    for y, x0, x1 in found:
        for line in lines:
            if y - line[1] <= 1 and x0 <= line[3] and x1 >= line[2]:
                line[1] = y
                line[2] = min(line[2], x0)
                line[3] = max(line[3], x1)
                break
        else:
            lines.append([y, y, x0, x1])
    for top, bottom, x0, x1 in lines:
        print("%.2f %.2f %.2f" % ((top + bottom) / 2 / px, x0 / px, x1 / px))


def sample(path, dpi, box):
    width, height, pixels = read_pgm(path)
    px = dpi / 25.4
    left, top, right, bottom = (int(v * px) for v in box)
    ink = [[pixels[y * width + x] < 160 for x in range(left, right)] for y in range(top, bottom)]
    thickness = max(sum(row[i] for row in ink) for i in range(right - left))
    inked = sum(any(row[i] for row in ink) for i in range(right - left))
    print("%.2f %.2f" % (thickness / px, inked / (right - left)))


if __name__ == "__main__":
    if sys.argv[1] == "rules":
        rules(sys.argv[2], float(sys.argv[3]))
    else:
        sample(sys.argv[2], float(sys.argv[3]), [float(v) for v in sys.argv[4:8]])
