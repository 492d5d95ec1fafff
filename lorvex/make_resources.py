#!/usr/bin/env python3
"""Writes Lorvex's icon and its seven screen cursors (committed beside this
script; run it again only to change them). Pictures are drawn from simple
shapes so the script needs nothing but Python."""
import struct

N = 32


def blank():
    return [[None] * N for _ in range(N)]


def put(img, x, y, c):
    if 0 <= x < N and 0 <= y < N:
        img[y][x] = c


def disc(img, cx, cy, r, c, ring=None):
    for y in range(N):
        for x in range(N):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                put(img, x, y, c)
            if ring is not None and (r - 1.2) ** 2 <= d <= (r + 0.5) ** 2:
                put(img, x, y, ring)


def rect(img, x0, y0, x1, y1, c, border=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            put(img, x, y, border if (edge and border is not None) else c)


def line(img, x0, y0, x1, y1, c, w=1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        for dx in range(w):
            for dy in range(w):
                put(img, x + dx, y + dy, c)


# --- the icon: a page of text under a magnifying glass ---------------------
def icon_picture():
    img = blank()
    white, black, grey, blue, glass = (255, 255, 255), (0, 0, 0), (128, 128, 128), (0, 0, 160), (160, 200, 255)
    rect(img, 4, 2, 22, 28, white, black)
    for y in (7, 11, 15, 19, 23):
        line(img, 7, y, 19, y, grey)
    disc(img, 19, 17, 7, glass, ring=blue)
    line(img, 24, 22, 29, 27, black, w=3)
    return img


def write_ico(path, img):
    rows = b""
    for y in range(N - 1, -1, -1):
        for x in range(N):
            c = img[y][x]
            rows += bytes((c[2], c[1], c[0], 255)) if c else b"\0\0\0\0"
    mask = b""
    for y in range(N - 1, -1, -1):
        bits = 0
        for x in range(N):
            bits = bits << 1 | (0 if img[y][x] else 1)
        mask += struct.pack(">I", bits)
    dib = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    data = dib + rows + mask
    head = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", N, N, 0, 0, 1, 32, len(data), 22)
    open(path, "wb").write(head + data)


# --- cursors: the arrow with a small sign at its lower right ---------------
ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
]


def cursor_picture(sign):
    img = blank()
    for y, row in enumerate(ARROW):
        for x, ch in enumerate(row):
            if ch == "X":
                put(img, x, y, "b")
            elif ch == ".":
                put(img, x, y, "w")
    sign(img)
    return img


def sign_find(img):
    disc(img, 20, 20, 5, "w", ring="b")
    line(img, 24, 24, 29, 29, "b", w=2)


def sign_load(img):
    rect(img, 16, 15, 27, 29, "w", "b")
    for y in (19, 22, 25):
        line(img, 18, y, 25, y, "b")


def sign_text(img):
    rect(img, 15, 16, 29, 29, "w", "b")
    line(img, 18, 19, 26, 19, "b")
    line(img, 22, 19, 22, 27, "b")


def sign_pos(img):
    rect(img, 15, 16, 29, 29, "w", "b")
    line(img, 22, 18, 22, 27, "b")
    line(img, 17, 22, 27, 22, "b")


def sign_drop(img):
    rect(img, 15, 18, 29, 29, "w", "b")
    line(img, 22, 12, 22, 24, "b", w=2)
    line(img, 18, 21, 22, 25, "b")
    line(img, 26, 21, 22, 25, "b")


def sign_drag(img):
    rect(img, 14, 17, 29, 29, "w", "b")
    rect(img, 14, 17, 21, 20, "w", "b")


def sign_pause(img):
    rect(img, 16, 16, 28, 29, "w", "b")
    rect(img, 19, 19, 20, 26, "b")
    rect(img, 24, 19, 25, 26, "b")


def write_cur(path, img):
    # Monochrome: the XOR bits then the AND bits, bottom row first.
    xor = and_ = b""
    for y in range(N - 1, -1, -1):
        xb = ab = 0
        for x in range(N):
            c = img[y][x]
            xb = xb << 1 | (1 if c == "w" else 0)
            ab = ab << 1 | (0 if c else 1)
        xor += struct.pack(">I", xb)
        and_ += struct.pack(">I", ab)
    dib = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = b"\0\0\0\0" + b"\xff\xff\xff\0"
    data = dib + palette + xor + and_
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", N, N, 2, 0, 0, 0, len(data), 22)
    open(path, "wb").write(head + data)


if __name__ == "__main__":
    write_ico("lorvex.ico", icon_picture())
    for name, sign in [("curfind", sign_find), ("curload", sign_load), ("curtext", sign_text),
                       ("curpos", sign_pos), ("curdrop", sign_drop), ("curdrag", sign_drag),
                       ("curpause", sign_pause)]:
        write_cur(name + ".cur", cursor_picture(sign))
