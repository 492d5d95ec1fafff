# Writes the case tables of text/unicode_case_tables.inc from Python's Unicode data.
import unicodedata
def inblock(cp): return cp < 0x250 or 0x370 <= cp < 0x530
def u8len(cp): return len(chr(cp).encode())
fold, up, lo = {}, {}, {}
for cp in range(0x80, 0x530):
    if not inblock(cp): continue
    c = chr(cp)
    if unicodedata.category(c) == 'Cn': continue
    u, l = c.upper(), c.lower()
    if len(u) == 1 and u != c and u8len(ord(u)) == u8len(cp): up[cp] = ord(u)
    if len(l) == 1 and l != c and u8len(ord(l)) == u8len(cp): lo[cp] = ord(l)
    f = c
    if len(u) == 1:
        if len(u.lower()) == 1: f = u.lower()
    elif len(l) == 1: f = l
    if f != c and u8len(ord(f)) == u8len(cp): fold[cp] = ord(f)
def emit(name, d):
    out = [f"constexpr CasePair {name}[] = {{"]
    items = sorted(d.items())
    for i in range(0, len(items), 6):
        out.append("    " + " ".join(f"{{0x{k:04X}, 0x{v:04X}}}," for k, v in items[i:i+6]))
    out.append("};")
    return "\n".join(out)
print(f"// Generated from the Unicode {unicodedata.unidata_version} character data: the simple case")
print("// mappings of Latin (to U+024F), Greek and Cyrillic (to U+052F) above ASCII, where both")
print("// forms take the same number of UTF-8 bytes. Regenerate with text/make_case_tables.py.")
print(emit("kFoldPairs", fold)); print(emit("kUpperPairs", up)); print(emit("kLowerPairs", lo))
