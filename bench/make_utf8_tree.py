#!/usr/bin/env python3
"""Builds a seeded tree of real text for the UTF-8 benchmark: the English
texts of /usr/share/doc and /usr/share/common-licenses, with Russian and
Kazakh sentences mixed in, each file written in one of Windows-1251, CP866,
KOI8-R, ISO 8859-5, UTF-16LE or UTF-8. The word "привет" (in mixed case)
stands in about one file in twenty; files in UTF-8 go under utf8/ so that
ripgrep can be run on them alone.

usage: make_utf8_tree.py ROOT [--files 6000] [--seed 1213]
A finished tree is marked (ROOT.built-...) and not built again.
"""
import argparse, glob, os, random

RUSSIAN = [
    "Съешь же ещё этих мягких французских булок да выпей чаю.",
    "В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!",
    "Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства.",
    "Отчёт о работе отдела за третий квартал приложен к письму.",
    "Ёжик в тумане искал лошадку, а нашёл филина.",
    "Қазақ тілі — түркі тілдерінің қыпшақ тобына жатады.",
    "Українська мова має літери ї, є, ґ та і.",
]
NEEDLES = ["привет", "Привет", "ПРИВЕТ", "пРиВеТ"]
ENCODINGS = ["cp1251", "cp866", "koi8_r", "iso8859_5", "utf_16_le", "utf_8"]


def english_sources():
    files = glob.glob("/usr/share/common-licenses/*") + glob.glob("/usr/share/doc/*/copyright")
    texts = []
    for path in sorted(files):
        try:
            with open(path, encoding="utf-8") as f:
                texts.append(f.read())
        except (OSError, UnicodeDecodeError):
            pass
    return [t for t in texts if len(t) > 200]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--files", type=int, default=6000)
    ap.add_argument("--seed", type=int, default=1213)
    a = ap.parse_args()
    mark = "%s.built-%d-%d" % (a.root.rstrip("/"), a.files, a.seed)
    if os.path.exists(mark):
        return
    rng = random.Random(a.seed)
    english = english_sources()
    for i in range(a.files):
        enc = rng.choice(ENCODINGS)
        src = rng.choice(english)
        start = rng.randrange(0, max(1, len(src) - 200))
        body = src[start:start + rng.randint(2000, 60000)]
        parts = body.split("\n")
        for _ in range(rng.randint(1, 12)):
            parts.insert(rng.randrange(len(parts) + 1), rng.choice(RUSSIAN))
        if rng.random() < 0.05:
            parts.insert(rng.randrange(len(parts) + 1), "Ну, " + rng.choice(NEEDLES) + ", мир!")
        text = "\r\n".join(parts)
        # A single-byte page cannot hold the Kazakh and some Ukrainian letters.
        data = text.encode(enc, errors="replace")
        folder = os.path.join(a.root, "utf8" if enc == "utf_8" else enc, "%02d" % (i % 40))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "f%05d.txt" % i), "wb") as f:
            f.write(data)
    open(mark, "w").close()


if __name__ == "__main__":
    main()
